// Positional sound: how far and to which side a source is from the listening point.
#include <algorithm>

#include "platform/audio.h"

namespace audio {

// With distances 1 and 5, a source at 3 fades to (5 - 3) / (5 - 1) = 0.5 linearly and to 1/3
// logarithmically.
float DistanceFade(const Source& source, float distance) {
  // The floor keeps the divisions below away from zero, and a maximum below the minimum is raised
  // to it.
  float nearest = std::max(source.minDistance, 0.0001f);
  float farthest = std::max(source.maxDistance, nearest);
  if (distance <= nearest) return 1;
  if (source.rolloff == Rolloff::Linear)
    return farthest > nearest ? std::clamp((farthest - distance) / (farthest - nearest), 0.0f, 1.0f) : 0;
  return nearest / std::min(distance, farthest);
}

Heard Mixer::HeardFrom(const Source& source) const {
  Heard heard{source.volume * listenerVolume_, 0};
  engine::GameObject* ear = listener_.Get();
  float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  if (!ear || blend == 0) return heard;
  engine::Vec3 offset = source.gameObject().Position() - ear->Position();
  float distance = offset.Length();
  // Mixes the unfaded and faded volume: blend 0.5 with fade 0.2 gives 0.6.
  heard.volume *= 1 - blend + blend * DistanceFade(source, distance);
  // At distance zero there is no direction, so pan stays centred.
  if (distance > 0) {
    float side = engine::Vec3::Dot(offset, ear->Rotation() * engine::Vec3::Right()) / distance;
    heard.pan = blend * std::clamp(side, -1.0f, 1.0f);
  }
  return heard;
}

}  // namespace audio
