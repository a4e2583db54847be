#pragma once
// The encrypted profile store over the device's plain key-value store.
//
// Every entry is one string entry of the plain store. Its name is EncryptKey(key): Base64 of
// the AES-128-CBC encryption of the key's UTF-8 bytes under the fixed name IV, so that a key
// always finds its entry (24 characters for keys of up to 15 bytes, 44 for 16 to 31). Its
// value is Base64(IV' + C) followed by the type's two-character suffix (46 characters for
// numbers, bools and strings of up to 15 bytes, 66 for strings of 16 to 31 bytes).
//
// Game code reaches the store of the current world:
//
//   EncryptedPrefs::Current().SetInt("Coin", 150);
//   EncryptedPrefs::Current().Save();
//
// Setters do not flush; Save does. A getter returns its default for any entry that cannot
// be read: absent, written for another type, not Base64, too short, not a whole number of
// blocks, wrongly padded, or too short a plaintext for its type.
//
// The stored format has no integrity check and the key lives on the device: it keeps the
// profile from being read or edited as plain text, nothing more.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/crypto.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "profile/aes_crypto.h"

// A deployment setting of the store that is missing or malformed. The message names the
// setting and what is wrong with it, never its value.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EncryptedPrefs : public engine::Service {
 public:
  // The raw resource that holds the 16-byte name IV.
  static constexpr const char* ENCRYPTPREFS_SETTING_FILE = "encryptprefs";
  // The deployment setting that holds the 16-character key text (env HORDE_PREFS_KEY).
  static constexpr const char* KEY_SETTING = "prefs_key";

  static constexpr std::string_view FLOAT_POSTFIX = "!F";
  static constexpr std::string_view INT_POSTFIX = "!I";
  static constexpr std::string_view STRING_POSTFIX = "!S";
  static constexpr std::string_view DOUBLE_POSTFIX = "!D";
  static constexpr std::string_view LONG_POSTFIX = "!L";
  static constexpr std::string_view BOOL_POSTFIX = "!B";
  static constexpr std::string_view SHORT_POSTFIX = "!s";

  EncryptedPrefs(prefs::Store& store, AesCrypto aes, const crypto::AesIv& vector)
      : store_(store), aes_(aes), vector_(vector) {}

  // Sets up the world's encrypted store from its settings (KEY_SETTING), its resource
  // ENCRYPTPREFS_SETTING_FILE and its plain store, once; later calls return the same store.
  // Throws ConfigError when the key text is not 16 characters or the name IV not 16 bytes.
  static EncryptedPrefs& Install(engine::World& world);
  // The current world's store, set up on first use.
  static EncryptedPrefs& Current();

  void SetInt(const std::string& key, std::int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void SetDouble(const std::string& key, double value);
  void SetLong(const std::string& key, std::int64_t value);
  void SetBool(const std::string& key, bool value);
  void SetShort(const std::string& key, std::int16_t value);

  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  double GetDouble(const std::string& key, double defaultValue = 0) const;
  std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0) const;
  bool GetBool(const std::string& key, bool defaultValue = false) const;
  std::int16_t GetShort(const std::string& key, std::int16_t defaultValue = 0) const;

  // An entry of any type exists under the key's stored name.
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  // Removes every entry of the plain store, plain settings included.
  void DeleteAll();
  // Flushes the plain store to disk; false when the file could not be written.
  bool Save();

  // The stored name of a key.
  std::string EncryptKey(const std::string& key) const;
  // The bytes (IV' + C) of a stored text that ends with `postfix`; no value for an empty
  // text, another suffix or text that is not Base64.
  static std::optional<crypto::Bytes> GetEncryptedData(const std::string& encrypted, std::string_view postfix);

 private:
  std::optional<crypto::Bytes> Entry(const std::string& key, std::string_view postfix) const;
  void Write(const std::string& key, const std::string& encrypted, std::string_view postfix);

  prefs::Store& store_;
  AesCrypto aes_;
  crypto::AesIv vector_;
};
