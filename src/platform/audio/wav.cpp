// RIFF/WAVE reading: 16-bit PCM only, the one format the game's sounds use.
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/audio.h"

namespace audio {
namespace {

uint32_t ReadU32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t ReadU16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

struct Format {
  uint16_t encoding = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
};

}  // namespace

double Clip::Length() const {
  if (sampleRate <= 0 || channels <= 0) return 0;
  return double(samples.size() / size_t(channels)) / sampleRate;
}

ClipRef DecodeWav(const std::string& path, const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return nullptr;
  std::optional<Format> format;
  size_t at = 12;
  // Chunk sizes come from the file: every step is checked against what is really there.
  while (bytes.size() - at >= 8) {
    std::string id = bytes.substr(at, 4);
    uint32_t size = ReadU32(bytes, at + 4);
    at += 8;
    if (size > bytes.size() - at) return nullptr;
    if (id == "fmt " && size >= 16) {
      format = Format{ReadU16(bytes, at), ReadU16(bytes, at + 2), ReadU32(bytes, at + 4), ReadU16(bytes, at + 14)};
    } else if (id == "data") {
      if (!format || format->encoding != 1 || format->bitsPerSample != 16 || format->channels < 1 ||
          format->channels > 2 || format->sampleRate == 0 || format->sampleRate > 192000)
        return nullptr;
      auto clip = std::make_shared<Clip>();
      clip->path = path;
      clip->sampleRate = int(format->sampleRate);
      clip->channels = format->channels;
      size_t frames = size / (2u * format->channels);
      clip->samples.resize(frames * format->channels);
      for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = int16_t(ReadU16(bytes, at + 2 * i));
      return clip;
    }
    // Chunks are padded to an even length; a last chunk may lack its pad byte.
    at = std::min(bytes.size(), at + size + (size & 1));
  }
  return nullptr;
}

}  // namespace audio
