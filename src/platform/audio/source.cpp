/*
 * Sources hand play and stop to their world's mixer and work out from the world's clock whether
 * they still play.
 */
#include "platform/audio.h"

namespace audio {

void Source::Play() { MixerOf(world()).Play(*this); }

void Source::Stop() { MixerOf(world()).Stop(*this); }

bool Source::IsPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  // playing_ stays set after the clip runs out.
  return world().Time() - startedAt_ < playing_->Length();
}

void Source::Start() {
  if (playOnStart) Play();
}

// A switched-off or removed source falls silent.
void Source::OnDisable() {
  if (playing_) Stop();
}

void Source::OnDestroy() {
  if (playing_) Stop();
}

}  // namespace audio
