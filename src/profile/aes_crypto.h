#pragma once
// The cipher of the encrypted profile store: AES-128-CBC with PKCS#7 padding and Base64 text.
//
// A value is stored as Base64(IV' + C): a fresh random IV' for every value, C the encryption
// of the value's plaintext. Plaintexts are little-endian numbers of the type's width (float
// 4, int 4, double 8, long 8, bool 1, short 2, char 2, uint 4, ulong 8, ushort 2 bytes) or
// the UTF-8 bytes of a text. Key names use a fixed IV instead (EncryptIV), so that the same
// name always gives the same text.
//
// Decrypt... members return no value for data that cannot be read: fewer than 16 bytes, a
// ciphertext that is not a whole number of blocks, wrong padding, or a plaintext shorter than
// its type. Bytes beyond a number's width are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto.h"

class AesCrypto {
 public:
  static constexpr int keySize = 16;
  static constexpr int IvLength = 16;

  explicit AesCrypto(const crypto::Aes128Key& key) : key_(key) {}

  // The key of a 16-character key text (16 UTF-16 code units): the first 16 bytes of its
  // UTF-8 encoding. No value for another length or for text that is not UTF-8.
  static std::optional<crypto::Aes128Key> KeyFromText(std::string_view keyString);

  // A new random IV.
  static crypto::AesIv GenerateIV();

  // Base64 of (a fresh IV' followed by the encryption of the value's plaintext).
  std::string Encrypt(const std::string& value) const;
  std::string Encrypt(const char* value) const { return Encrypt(std::string(value)); }
  std::string Encrypt(bool value) const;
  std::string Encrypt(double value) const;
  std::string Encrypt(float value) const;
  std::string Encrypt(std::int32_t value) const;
  std::string Encrypt(std::int64_t value) const;
  std::string Encrypt(std::int16_t value) const;
  std::string Encrypt(char16_t value) const;
  std::string Encrypt(std::uint32_t value) const;
  std::string Encrypt(std::uint64_t value) const;
  std::string Encrypt(std::uint16_t value) const;

  // Bytes in, bytes out, with the IV' prepended to the ciphertext and taken off again.
  crypto::Bytes Encrypt(const crypto::Bytes& plaintext) const;
  std::optional<crypto::Bytes> Decrypt(const crypto::Bytes& ivAndCipher) const;

  // Each takes IV' followed by C.
  std::optional<std::string> DecryptString(const crypto::Bytes& data) const;
  std::optional<bool> DecryptBool(const crypto::Bytes& data) const;
  std::optional<double> DecryptDouble(const crypto::Bytes& data) const;
  std::optional<float> DecryptFloat(const crypto::Bytes& data) const;
  std::optional<std::int32_t> DecryptInt(const crypto::Bytes& data) const;
  std::optional<std::int64_t> DecryptLong(const crypto::Bytes& data) const;
  std::optional<std::int16_t> DecryptShort(const crypto::Bytes& data) const;
  std::optional<char16_t> DecryptChar(const crypto::Bytes& data) const;
  std::optional<std::uint32_t> DecryptUInt(const crypto::Bytes& data) const;
  std::optional<std::uint64_t> DecryptULong(const crypto::Bytes& data) const;
  std::optional<std::uint16_t> DecryptUShort(const crypto::Bytes& data) const;

  // Base64 of the encryption of the text's UTF-8 bytes under the given IV, nothing prepended.
  std::string EncryptIV(const std::string& unencrypted, const crypto::AesIv& vector) const;
  // The inverse; no value when the text is not Base64 or does not decrypt.
  std::optional<std::string> DecryptIV(std::string_view base64, const crypto::AesIv& vector) const;

 private:
  std::string EncryptPlain(const crypto::Bytes& plaintext) const;
  std::optional<std::uint64_t> DecryptNumber(const crypto::Bytes& data, size_t width) const;

  crypto::Aes128Key key_;
};
