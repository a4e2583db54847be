/*
 * Keeps typed values in the plain key-value store under encrypted names and with encrypted
 * contents. Setters encrypt through aes_ and pass the text to Write, which appends the type's
 * suffix. Getters go the other way: Entry finds the text and checks the suffix, and ValueOr
 * decrypts it or falls back to the default.
 */
#include "profile/encrypted_prefs.h"

namespace {

// Reads one value: no entry, or an entry that does not decrypt, gives the default.
template <class T, class Decrypt>
T ValueOr(const std::optional<crypto::Bytes>& data, T defaultValue, Decrypt decrypt) {
  // Both failures end in the same default, so a caller cannot tell an absent entry from an
  // unreadable one.
  if (!data) return defaultValue;
  return decrypt(*data).value_or(defaultValue);
}

}  // namespace

// Lookup works by encrypting the key again and comparing names, so the AES key and vector_ must
// stay the same between runs or existing entries are no longer found.
std::string EncryptedPrefs::EncryptKey(const std::string& key) const { return aes_.EncryptIV(key, vector_); }

std::optional<crypto::Bytes> EncryptedPrefs::GetEncryptedData(const std::string& encrypted, std::string_view postfix) {
  // The suffix is compared with its case, which keeps strings (!S) and shorts (!s) apart. An int
  // entry asked for as a float stops here, before any decryption.
  if (encrypted.empty() || !std::string_view(encrypted).ends_with(postfix)) return std::nullopt;
  return crypto::Base64Decode(std::string_view(encrypted).substr(0, encrypted.size() - postfix.size()));
}

std::optional<crypto::Bytes> EncryptedPrefs::Entry(const std::string& key, std::string_view postfix) const {
  // An absent entry reads as empty text, which GetEncryptedData turns into no value.
  return GetEncryptedData(store_.GetString(EncryptKey(key), ""), postfix);
}

void EncryptedPrefs::Write(const std::string& key, const std::string& encrypted, std::string_view postfix) {
  // The name does not include the type, so a key holds one value: SetFloat replaces what SetInt
  // wrote, and GetInt then returns its default. For a number, 44 characters of Base64 and the
  // suffix make 46.
  store_.SetString(EncryptKey(key), encrypted + std::string(postfix));
}

void EncryptedPrefs::SetInt(const std::string& key, std::int32_t value) {
  Write(key, aes_.Encrypt(value), INT_POSTFIX);
}
void EncryptedPrefs::SetFloat(const std::string& key, float value) { Write(key, aes_.Encrypt(value), FLOAT_POSTFIX); }
void EncryptedPrefs::SetString(const std::string& key, const std::string& value) {
  Write(key, aes_.Encrypt(value), STRING_POSTFIX);
}
void EncryptedPrefs::SetDouble(const std::string& key, double value) {
  Write(key, aes_.Encrypt(value), DOUBLE_POSTFIX);
}
void EncryptedPrefs::SetLong(const std::string& key, std::int64_t value) {
  Write(key, aes_.Encrypt(value), LONG_POSTFIX);
}
void EncryptedPrefs::SetBool(const std::string& key, bool value) { Write(key, aes_.Encrypt(value), BOOL_POSTFIX); }
void EncryptedPrefs::SetShort(const std::string& key, std::int16_t value) {
  Write(key, aes_.Encrypt(value), SHORT_POSTFIX);
}

std::int32_t EncryptedPrefs::GetInt(const std::string& key, std::int32_t defaultValue) const {
  // The suffix and the decrypting method must match the pair used by the setter; the same holds
  // for the other getters.
  return ValueOr(Entry(key, INT_POSTFIX), defaultValue, [&](const crypto::Bytes& d) { return aes_.DecryptInt(d); });
}

float EncryptedPrefs::GetFloat(const std::string& key, float defaultValue) const {
  return ValueOr(Entry(key, FLOAT_POSTFIX), defaultValue, [&](const crypto::Bytes& d) { return aes_.DecryptFloat(d); });
}

std::string EncryptedPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
  return ValueOr(Entry(key, STRING_POSTFIX), defaultValue,
                 [&](const crypto::Bytes& d) { return aes_.DecryptString(d); });
}

double EncryptedPrefs::GetDouble(const std::string& key, double defaultValue) const {
  return ValueOr(Entry(key, DOUBLE_POSTFIX), defaultValue,
                 [&](const crypto::Bytes& d) { return aes_.DecryptDouble(d); });
}

std::int64_t EncryptedPrefs::GetLong(const std::string& key, std::int64_t defaultValue) const {
  return ValueOr(Entry(key, LONG_POSTFIX), defaultValue, [&](const crypto::Bytes& d) { return aes_.DecryptLong(d); });
}

bool EncryptedPrefs::GetBool(const std::string& key, bool defaultValue) const {
  return ValueOr(Entry(key, BOOL_POSTFIX), defaultValue, [&](const crypto::Bytes& d) { return aes_.DecryptBool(d); });
}

std::int16_t EncryptedPrefs::GetShort(const std::string& key, std::int16_t defaultValue) const {
  return ValueOr(Entry(key, SHORT_POSTFIX), defaultValue, [&](const crypto::Bytes& d) { return aes_.DecryptShort(d); });
}

// Looks at the name alone, so it can be true while a getter still returns its default.
bool EncryptedPrefs::HasKey(const std::string& key) const { return store_.HasKey(EncryptKey(key)); }
void EncryptedPrefs::DeleteKey(const std::string& key) { store_.DeleteKey(EncryptKey(key)); }
void EncryptedPrefs::DeleteAll() { store_.DeleteAll(); }
bool EncryptedPrefs::Save() { return store_.Save(); }
