/*
 * Turns a 32-bit BMP file into top-down RGBA pixels and writes such pixels out as a PNG, with no
 * image or compression library. Reading checks the size and header before it copies pixels.
 * Writing collects the rows, wraps them in a zlib stream that stores instead of compressing, and
 * frames that stream in checksummed chunks.
 */
#include "support/image_files.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace testing_support {
namespace {

// Bitwise CRC-32 in the reflected form PNG uses. It returns the register without the final
// inversion, so Chunk applies that itself.
uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

// PNG and the zlib trailer want the high byte first: 1280 becomes 00 00 05 00.
void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data. The type must
// have four characters.
void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, Crc(reinterpret_cast<const uint8_t*>(body.data()), body.size()) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string Stored(const std::string& raw) {
  std::string z = "\x78\x01";
  size_t at = 0;
  // The length field has 16 bits, so 100000 bytes become blocks of 65535 and 34465. Testing at the
  // end still gives empty input its one final block.
  do {
    size_t n = std::min<size_t>(raw.size() - at, 65535);
    bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<char>(n & 0xFF));
    z.push_back(static_cast<char>(n >> 8));
    z.push_back(static_cast<char>(~n & 0xFF));
    z.push_back(static_cast<char>((~n >> 8) & 0xFF));
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, which ends a zlib stream.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  return z;
}

}  // namespace

bool Bitmap::ReadBmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
  };
  // The size test comes first because the header reads after it index the buffer directly.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (u32(28) & 0xFFFF) != 32) return false;
  uint32_t offset = u32(10);
  width = static_cast<int>(u32(18));
  int32_t h;
  std::memcpy(&h, &b[22], 4);
  height = h < 0 ? -h : h;
  size_t row = static_cast<size_t>(width) * 4;
  if (b.size() < offset + row * static_cast<size_t>(height)) return false;
  rgba.resize(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    int fileRow = h < 0 ? y : height - 1 - y;  // bottom-up unless the height is negative
    const uint8_t* src = &b[offset + static_cast<size_t>(fileRow) * row];
    uint8_t* dst = &rgba[static_cast<size_t>(y) * row];
    for (int x = 0; x < width; ++x) {  // BGRA to RGBA
      dst[x * 4] = src[x * 4 + 2];
      dst[x * 4 + 1] = src[x * 4 + 1];
      dst[x * 4 + 2] = src[x * 4];
      // The file's fourth byte is ignored and every pixel made opaque.
      dst[x * 4 + 3] = 255;
    }
  }
  return true;
}

std::array<int, 3> Bitmap::Rgb(int x, int y) const {
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2]};
}

bool Bitmap::WritePng(const std::string& path) const {
  std::string raw;
  raw.reserve((static_cast<size_t>(width) * 3 + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      auto c = Rgb(x, y);
      for (int v : c) raw.push_back(static_cast<char>(v));
    }
  }
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  // The explicit length keeps the zero bytes, which would otherwise end the string early.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Stored(raw));
  Chunk(png, "IEND", "");
  std::ofstream out(path, std::ios::binary);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace testing_support
