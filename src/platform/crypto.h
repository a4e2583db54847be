#pragma once
// Symmetric encryption for stored data: AES-128 in CBC mode with PKCS#7 padding, a
// cryptographic random source, Base64 (standard alphabet, "=" padding) and explicit
// little-endian packing of numbers.
//
// Decoders and decrypters never throw on bad input: they return no value. Only a failing
// random source throws, since silently weak initialisation vectors are worse than a stop.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace crypto {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kAesBlockSize = 16;
constexpr std::size_t kAes128KeySize = 16;

using Aes128Key = std::array<std::uint8_t, kAes128KeySize>;
using AesIv = std::array<std::uint8_t, kAesBlockSize>;

// AES-128-CBC with PKCS#7 padding. The result is 16 * (floor(n / 16) + 1) bytes long.
Bytes Aes128CbcEncrypt(const Aes128Key& key, const AesIv& iv, const Bytes& plaintext);

// The inverse. No value when the ciphertext is empty, not a whole number of blocks, or its
// padding is wrong.
std::optional<Bytes> Aes128CbcDecrypt(const Aes128Key& key, const AesIv& iv, const Bytes& ciphertext);

// `count` bytes from the operating system's cryptographic generator. Throws
// std::runtime_error when the generator fails.
Bytes RandomBytes(std::size_t count);
AesIv RandomIv();

// Base64 with the standard alphabet and "=" padding, no line breaks.
std::string Base64Encode(const Bytes& data);

// Strict decoder: the length is a multiple of 4, "=" appears only as the last one or two
// characters, and every other character is of the standard alphabet. No value otherwise.
std::optional<Bytes> Base64Decode(std::string_view text);

// Little-endian packing of an integer of `width` bytes (1 to 8), whatever the host's order.
void AppendLittleEndian(Bytes& out, std::uint64_t value, std::size_t width);
// Reads `width` bytes from the start of `in`; no value when `in` is shorter.
std::optional<std::uint64_t> ReadLittleEndian(const Bytes& in, std::size_t width);

}  // namespace crypto
