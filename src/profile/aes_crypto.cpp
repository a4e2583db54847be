/*
 * Turns values into encrypted text and back for the profile store, using one AES-128 key held by
 * the object. Each typed Encrypt packs its value into plaintext bytes and goes through
 * EncryptPlain, which prepends a fresh IV and encodes the whole as Base64. The typed readers
 * expect bytes already decoded from Base64: Decrypt splits off the IV, then DecryptNumber or
 * DecryptString interprets the plaintext. EncryptIV and DecryptIV form a separate path whose IV
 * comes from the caller and is not part of the text.
 */
#include "profile/aes_crypto.h"

#include <algorithm>
#include <bit>

#include "platform/utf8.h"

namespace {

// Fixes the byte order of stored numbers whatever the host uses: the int 150 with width 4 becomes
// 96 00 00 00 in hex.
crypto::Bytes Packed(std::uint64_t value, size_t width) {
  crypto::Bytes out;
  crypto::AppendLittleEndian(out, value, width);
  return out;
}

crypto::Bytes Utf8Bytes(const std::string& text) { return crypto::Bytes(text.begin(), text.end()); }

}  // namespace

std::optional<crypto::Aes128Key> AesCrypto::KeyFromText(std::string_view keyString) {
  // Length is counted in UTF-16 units but the key is taken in bytes. Sixteen two-byte letters pass
  // the check, occupy 32 bytes, and the first eight letters fill the key.
  auto units = utf8::Utf16Length(keyString);
  if (!units || *units != static_cast<size_t>(keySize)) return std::nullopt;
  crypto::Aes128Key key;
  std::copy_n(keyString.begin(), keySize, key.begin());  // 16 characters are at least 16 bytes
  return key;
}

crypto::AesIv AesCrypto::GenerateIV() { return crypto::RandomIv(); }

crypto::Bytes AesCrypto::Encrypt(const crypto::Bytes& plaintext) const {
  crypto::AesIv iv = GenerateIV();
  // The IV goes in front because Decrypt has no other source for it. Five bytes of plaintext pad
  // to one 16-byte block, so the result is 32 bytes; sixteen bytes pad to two blocks and give 48.
  crypto::Bytes out(iv.begin(), iv.end());
  crypto::Bytes cipher = crypto::Aes128CbcEncrypt(key_, iv, plaintext);
  out.insert(out.end(), cipher.begin(), cipher.end());
  return out;
}

std::optional<crypto::Bytes> AesCrypto::Decrypt(const crypto::Bytes& ivAndCipher) const {
  // This check must come first: the copy and the iterator offset below both assume that at least
  // IvLength bytes exist.
  if (ivAndCipher.size() < static_cast<size_t>(IvLength)) return std::nullopt;
  crypto::AesIv iv;
  std::copy_n(ivAndCipher.begin(), IvLength, iv.begin());
  crypto::Bytes cipher(ivAndCipher.begin() + IvLength, ivAndCipher.end());
  return crypto::Aes128CbcDecrypt(key_, iv, cipher);
}

std::string AesCrypto::EncryptPlain(const crypto::Bytes& plaintext) const {
  // The Bytes argument selects the raw overload of Encrypt, not one of the text-returning ones.
  // Its 32 bytes for a number become 44 characters of Base64.
  return crypto::Base64Encode(Encrypt(plaintext));
}

std::string AesCrypto::Encrypt(const std::string& value) const { return EncryptPlain(Utf8Bytes(value)); }
std::string AesCrypto::Encrypt(bool value) const { return EncryptPlain(Packed(value ? 1 : 0, 1)); }
std::string AesCrypto::Encrypt(double value) const {
  // The bit pattern is stored, not a rounded decimal, so every double reads back exactly, negative
  // zero included.
  return EncryptPlain(Packed(std::bit_cast<std::uint64_t>(value), 8));
}
std::string AesCrypto::Encrypt(float value) const {
  return EncryptPlain(Packed(std::bit_cast<std::uint32_t>(value), 4));
}
std::string AesCrypto::Encrypt(std::int32_t value) const {
  return EncryptPlain(Packed(static_cast<std::uint32_t>(value), 4));
}
std::string AesCrypto::Encrypt(std::int64_t value) const {
  return EncryptPlain(Packed(static_cast<std::uint64_t>(value), 8));
}
std::string AesCrypto::Encrypt(std::int16_t value) const {
  // Going through the unsigned type of the same width keeps the two's-complement bits without
  // extending the sign: -2 is stored as FE FF.
  return EncryptPlain(Packed(static_cast<std::uint16_t>(value), 2));
}
std::string AesCrypto::Encrypt(char16_t value) const { return EncryptPlain(Packed(value, 2)); }
std::string AesCrypto::Encrypt(std::uint32_t value) const { return EncryptPlain(Packed(value, 4)); }
std::string AesCrypto::Encrypt(std::uint64_t value) const { return EncryptPlain(Packed(value, 8)); }
std::string AesCrypto::Encrypt(std::uint16_t value) const { return EncryptPlain(Packed(value, 2)); }

// The data carries no type, so the caller must ask for the width that was written. A plaintext
// shorter than the width gives no value, while a longer one is read from its lowest bytes.
std::optional<std::uint64_t> AesCrypto::DecryptNumber(const crypto::Bytes& data, size_t width) const {
  auto plain = Decrypt(data);
  if (!plain) return std::nullopt;
  return crypto::ReadLittleEndian(*plain, width);
}

std::optional<std::string> AesCrypto::DecryptString(const crypto::Bytes& data) const {
  auto plain = Decrypt(data);
  if (!plain) return std::nullopt;
  // Bytes that are not valid UTF-8 do not make the read fail; they are replaced, so the caller
  // still gets well-formed text.
  return utf8::ReplaceInvalid(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
}

std::optional<bool> AesCrypto::DecryptBool(const crypto::Bytes& data) const {
  auto n = DecryptNumber(data, 1);
  if (!n) return std::nullopt;
  // Any nonzero byte counts as true, although Encrypt writes just 0 or 1.
  return *n != 0;
}

std::optional<double> AesCrypto::DecryptDouble(const crypto::Bytes& data) const {
  auto n = DecryptNumber(data, 8);
  if (!n) return std::nullopt;
  return std::bit_cast<double>(*n);
}

std::optional<float> AesCrypto::DecryptFloat(const crypto::Bytes& data) const {
  auto n = DecryptNumber(data, 4);
  if (!n) return std::nullopt;
  // bit_cast needs source and target of equal size, hence the narrowing to 32 bits first.
  return std::bit_cast<float>(static_cast<std::uint32_t>(*n));
}

std::optional<std::int32_t> AesCrypto::DecryptInt(const crypto::Bytes& data) const {
  auto n = DecryptNumber(data, 4);
  if (!n) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(*n));
}

std::optional<std::int64_t> AesCrypto::DecryptLong(const crypto::Bytes& data) const {
  auto n = DecryptNumber(data, 8);
  if (!n) return std::nullopt;
  return static_cast<std::int64_t>(*n);
}

std::optional<std::int16_t> AesCrypto::DecryptShort(const crypto::Bytes& data) const {
  auto n = DecryptNumber(data, 2);
  if (!n) return std::nullopt;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(*n));
}

std::optional<char16_t> AesCrypto::DecryptChar(const crypto::Bytes& data) const {
  auto n = DecryptNumber(data, 2);
  if (!n) return std::nullopt;
  return static_cast<char16_t>(*n);
}

std::optional<std::uint32_t> AesCrypto::DecryptUInt(const crypto::Bytes& data) const {
  auto n = DecryptNumber(data, 4);
  if (!n) return std::nullopt;
  return static_cast<std::uint32_t>(*n);
}

std::optional<std::uint64_t> AesCrypto::DecryptULong(const crypto::Bytes& data) const { return DecryptNumber(data, 8); }

std::optional<std::uint16_t> AesCrypto::DecryptUShort(const crypto::Bytes& data) const {
  auto n = DecryptNumber(data, 2);
  if (!n) return std::nullopt;
  return static_cast<std::uint16_t>(*n);
}

std::string AesCrypto::EncryptIV(const std::string& unencrypted, const crypto::AesIv& vector) const {
  // Same key, text and vector give the same result, which lets it serve as a lookup name.
  // DecryptIV must be given the same vector.
  return crypto::Base64Encode(crypto::Aes128CbcEncrypt(key_, vector, Utf8Bytes(unencrypted)));
}

std::optional<std::string> AesCrypto::DecryptIV(std::string_view base64, const crypto::AesIv& vector) const {
  auto cipher = crypto::Base64Decode(base64);
  if (!cipher) return std::nullopt;
  auto plain = crypto::Aes128CbcDecrypt(key_, vector, *cipher);
  if (!plain) return std::nullopt;
  return utf8::ReplaceInvalid(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
}
