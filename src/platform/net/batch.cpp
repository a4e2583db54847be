/*
 * Frames messages with a varint length, lowest seven bits first, and splits a batch back into
 * views. The views point into the batch's own bytes, so those must outlive them.
 */
#include "platform/net/batch.h"

#include <cstdint>

namespace network::wire {

void AppendToBatch(std::string& batch, std::string_view message) {
  uint64_t n = message.size();
  // A 300-byte message gets the header 0xAC 0x02: 44 with the continue bit set, then 2 (44 + 2 *
  // 128).
  while (n >= 0x80) {
    batch.push_back(static_cast<char>(n | 0x80));
    n >>= 7;
  }
  batch.push_back(static_cast<char>(n));
  batch.append(message);
}

size_t FramedSize(size_t messageBytes) {
  size_t header = 1;
  for (size_t n = messageBytes; n >= 0x80; n >>= 7) ++header;
  return header + messageBytes;
}

bool SplitBatch(std::string_view batch, std::vector<std::string_view>& out) {
  constexpr int kMostLengthBytes = 3;  // lengths stay under 2^21, far above any message
  size_t pos = 0;
  while (pos < batch.size()) {
    uint64_t n = 0;
    int i = 0;
    for (;; ++i) {
      if (i == kMostLengthBytes || pos >= batch.size()) return false;
      auto b = static_cast<uint8_t>(batch[pos++]);
      n |= static_cast<uint64_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (n == 0 || n > batch.size() - pos) return false;
    out.push_back(batch.substr(pos, n));
    pos += n;
  }
  return true;
}

}  // namespace network::wire
