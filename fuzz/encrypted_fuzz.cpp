// The encrypted profile's entries as the profile reads them from the plain store: an entry's
// stored text, of any form, reads as a value or as the getter's default, never more. The
// input picks a key and either gives the stored text itself (Base64 and suffix, as an edited
// file would) or a plaintext that is encrypted under the store's key first (as a file
// written by another build would), so that the decrypters meet every plaintext length.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_world.h"
#include "platform/crypto.h"
#include "platform/prefs.h"
#include "platform/utf8.h"
#include "profile/aes_crypto.h"
#include "profile/encrypted_prefs.h"

namespace {

constexpr std::string_view kSuffixes[] = {
    EncryptedPrefs::INT_POSTFIX,    EncryptedPrefs::FLOAT_POSTFIX, EncryptedPrefs::STRING_POSTFIX,
    EncryptedPrefs::DOUBLE_POSTFIX, EncryptedPrefs::LONG_POSTFIX,  EncryptedPrefs::BOOL_POSTFIX,
    EncryptedPrefs::SHORT_POSTFIX,
};

const crypto::Aes128Key kKey = {'f', 'u', 'z', 'z', '-', 'k', 'e', 'y', '-', '1', '6', '-', 'c', 'h', 'a', 'r'};
const crypto::AesIv kNameIv = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

std::string StoredText(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.ConsumeRandomLengthString(256);
  // A plaintext of any length, encrypted under the key with an IV from the input.
  auto ivBytes = in.ConsumeBytes<uint8_t>(crypto::kAesBlockSize);
  ivBytes.resize(crypto::kAesBlockSize);
  crypto::AesIv iv;
  std::copy(ivBytes.begin(), ivBytes.end(), iv.begin());
  auto plain = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 64));
  crypto::Bytes sealed(iv.begin(), iv.end());
  auto cipher = crypto::Aes128CbcEncrypt(kKey, iv, plain);
  sealed.insert(sealed.end(), cipher.begin(), cipher.end());
  return crypto::Base64Encode(sealed) + std::string(kSuffixes[in.ConsumeIntegralInRange<size_t>(0, 6)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::QuietWorld quiet;
  FuzzedDataProvider in(data, size);
  prefs::Store store;  // in memory
  EncryptedPrefs profile(store, AesCrypto(kKey), kNameIv);
  const std::string key = in.ConsumeRandomLengthString(40);
  const std::string stored = StoredText(in);
  store.SetString(profile.EncryptKey(key), stored);
  fuzzing::Check(profile.HasKey(key), "a key finds its stored name");
  // Keys are text: bytes that are not UTF-8 come back replaced.
  fuzzing::Check(AesCrypto(kKey).DecryptIV(profile.EncryptKey(key), kNameIv) == utf8::ReplaceInvalid(key),
                 "a stored name decrypts to its key");
  // Each getter gives a value or its default; a default that differs per call would show
  // one that reads past what it was given.
  fuzzing::Check(profile.GetInt(key, 7) == profile.GetInt(key, 7), "an int reads the same twice");
  (void)profile.GetFloat(key, 7);
  (void)profile.GetDouble(key, 7);
  (void)profile.GetLong(key, 7);
  (void)profile.GetBool(key, true);
  (void)profile.GetShort(key, 7);
  const std::string text = profile.GetString(key, "default");
  fuzzing::Check(!stored.ends_with(EncryptedPrefs::STRING_POSTFIX) ? text == "default" : true,
                 "a text of another type reads as the default");
  // What Base64 decodes encodes to a text that decodes to the same bytes.
  if (auto bytes = crypto::Base64Decode(stored))
    fuzzing::Check(crypto::Base64Decode(crypto::Base64Encode(*bytes)) == bytes, "Base64 round trip");
  // A value written over the entry reads back exactly.
  const int32_t value = in.ConsumeIntegral<int32_t>();
  profile.SetInt(key, value);
  fuzzing::Check(profile.GetInt(key, value ^ 1) == value, "a written int reads back");
  return 0;
}
