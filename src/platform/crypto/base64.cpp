/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. Decoding checks the whole
 * text first, because EVP_DecodeBlock is laxer about what it accepts, and then trims the bytes
 * that padding stood for.
 */
#include <openssl/evp.h>

#include "platform/crypto.h"

namespace crypto {
namespace {

bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Length a multiple of 4, at most two "=" and only at the very end, nothing else foreign.
bool WellFormed(std::string_view text, std::size_t& padding) {
  if (text.size() % 4 != 0) return false;
  padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  // A "=" before the counted padding is outside the alphabet and is refused here.
  for (std::size_t i = 0; i + padding < text.size(); ++i)
    if (!InAlphabet(text[i])) return false;
  return true;
}

}  // namespace

std::string Base64Encode(const Bytes& data) {
  // The extra byte holds the NUL that EVP_EncodeBlock writes; one byte of data needs 5, cut back
  // to 4.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  std::size_t padding = 0;
  if (!WellFormed(text, padding)) return std::nullopt;
  if (text.empty()) return Bytes{};
  // "TQ==" decodes to 3 bytes here and loses 2 for its padding, leaving 1.
  Bytes out(text.size() / 4 * 3);
  int n =
      EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes.
  out.resize(out.size() - padding);
  return out;
}

}  // namespace crypto
