/*
 * Packs and unpacks integers by shifting, lowest byte first: 0x1234 at width 2 becomes 34 12.
 */
#include "platform/crypto.h"

namespace crypto {

void AppendLittleEndian(Bytes& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width && i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::optional<std::uint64_t> ReadLittleEndian(const Bytes& in, std::size_t width) {
  // A shift of 64 bits or more would be undefined, hence the limit of 8.
  if (width > 8 || in.size() < width) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return value;
}

}  // namespace crypto
