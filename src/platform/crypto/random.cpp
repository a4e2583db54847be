/*
 * Random buffers and AES IVs from OpenSSL's generator; a failed draw throws instead of returning
 * unfilled bytes, and a count of zero skips the draw.
 */
#include <openssl/rand.h>

#include <stdexcept>

#include "platform/crypto.h"

namespace crypto {

Bytes RandomBytes(std::size_t count) {
  Bytes out(count);
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
    throw std::runtime_error("the cryptographic random source failed");
  return out;
}

AesIv RandomIv() {
  AesIv iv{};
  if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1)
    throw std::runtime_error("the cryptographic random source failed");
  return iv;
}

}  // namespace crypto
