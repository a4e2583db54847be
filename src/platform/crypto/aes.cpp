/*
 * Encrypts and decrypts through one shared OpenSSL pass, Run, which returns no value on failure.
 * Encryption turns that into an exception, while decryption hands it to the caller.
 */
#include <openssl/evp.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "platform/crypto.h"

namespace crypto {
namespace {

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// The unique_ptr frees the context on every way out of Run, early returns included.
Context NewContext() {
  Context ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw std::bad_alloc();
  return ctx;
}

// One pass of the cipher over `in`; padding is OpenSSL's default, PKCS#7.
std::optional<Bytes> Run(bool encrypt, const Aes128Key& key, const AesIv& iv, const Bytes& in) {
  Context ctx = NewContext();
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Padding can add up to a whole block: 16 bytes of plaintext become 32.
  Bytes out(in.size() + kAesBlockSize);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
    return std::nullopt;
  int last = 0;
  // Writes behind what the update produced. When decrypting, wrong padding makes this step fail.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
  return out;
}

}  // namespace

Bytes Aes128CbcEncrypt(const Aes128Key& key, const AesIv& iv, const Bytes& plaintext) {
  auto out = Run(true, key, iv, plaintext);
  // Plaintext of length zero is valid too, as padding fills its one block.
  if (!out) throw std::runtime_error("AES-128-CBC encryption failed");
  return *out;
}

std::optional<Bytes> Aes128CbcDecrypt(const Aes128Key& key, const AesIv& iv, const Bytes& ciphertext) {
  // Checked here, not left to OpenSSL, so that a hostile length never reaches the cipher.
  if (ciphertext.empty() || ciphertext.size() % kAesBlockSize != 0) return std::nullopt;
  return Run(false, key, iv, ciphertext);
}

}  // namespace crypto
