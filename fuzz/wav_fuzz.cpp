// WAV files as the mixer decodes them (a deployment may replace the game's sounds): any bytes
// give no clip or a clip whose samples all came from inside the file.
#include <cstdint>
#include <string>

#include "fuzz_world.h"
#include "platform/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  audio::ClipRef clip = audio::DecodeWav("fuzz.wav", bytes);
  if (!clip) return 0;
  fuzzing::Check(clip->channels == 1 || clip->channels == 2, "one or two channels");
  fuzzing::Check(clip->sampleRate > 0 && clip->sampleRate <= 192000, "a sample rate in range");
  fuzzing::Check(clip->samples.size() % size_t(clip->channels) == 0, "whole frames only");
  fuzzing::Check(clip->samples.size() * 2 <= size, "every sample came from the file");
  fuzzing::Check(clip->Length() >= 0, "a length of no less than nothing");
  return 0;
}
