// Set-up of the encrypted store from the deployment's settings. Neither the key text nor
// the name IV is ever written to the log.
#include <algorithm>

#include "platform/settings.h"
#include "platform/utf8.h"
#include "profile/encrypted_prefs.h"

namespace {

// A missing setting and an unusable text both end in ConfigError, so a returned cipher holds a key
// that KeyFromText accepted.
AesCrypto KeyFromSettings(const settings::Settings& config) {
  auto text = config.Find(EncryptedPrefs::KEY_SETTING);
  if (!text)
    throw ConfigError(engine::Concat("configuration error: the setting \"", EncryptedPrefs::KEY_SETTING,
                                     "\" (the profile store's key text) is missing"));
  auto key = AesCrypto::KeyFromText(*text);
  if (!key) {
    // Counted after the failure, for the message alone. The unit is UTF-16, so é counts as one
    // although it takes two bytes; an empty result means the text is not valid UTF-8.
    auto length = utf8::Utf16Length(*text);
    throw ConfigError(engine::Concat("configuration error: the setting \"", EncryptedPrefs::KEY_SETTING, "\" must be ",
                                     AesCrypto::keySize, " characters of UTF-8 text (it has ",
                                     length ? std::to_string(*length) + " characters" : std::string("invalid UTF-8"),
                                     ")"));
  }
  return AesCrypto(*key);
}

crypto::AesIv NameIvFromResource(const engine::World& world) {
  auto bytes = world.LoadBytes(EncryptedPrefs::ENCRYPTPREFS_SETTING_FILE);
  if (!bytes) {
    engine::LogError("failed load setting file : ", EncryptedPrefs::ENCRYPTPREFS_SETTING_FILE);
    throw ConfigError(engine::Concat("configuration error: the resource \"", EncryptedPrefs::ENCRYPTPREFS_SETTING_FILE,
                                     "\" (the profile store's name IV) is missing"));
  }
  // Tested before the copy below: a longer resource would be copied past the end of iv, and a
  // shorter one would leave its last bytes unset.
  if (bytes->size() != static_cast<size_t>(AesCrypto::IvLength))
    throw ConfigError(engine::Concat("configuration error: the resource \"", EncryptedPrefs::ENCRYPTPREFS_SETTING_FILE,
                                     "\" must hold exactly ", AesCrypto::IvLength, " bytes (it holds ", bytes->size(),
                                     ")"));
  crypto::AesIv iv;
  std::copy(bytes->begin(), bytes->end(), iv.begin());
  return iv;
}

// A world without settings yields the empty static object, so KeyFromSettings reports the missing
// key in the usual way. Being static, it stays valid for the caller.
const settings::Settings& SettingsOf(const engine::World& world) {
  static const settings::Settings none;
  auto* s = world.GetService<settings::Settings>();
  return s ? *s : none;
}

}  // namespace

// Repeated calls return the component already in the world. Key and IV are both read before
// AddService, so a throw adds nothing and the next call tries again from the start.
EncryptedPrefs& EncryptedPrefs::Install(engine::World& world) {
  if (auto* existing = world.GetService<EncryptedPrefs>()) return *existing;
  auto* store = world.GetService<prefs::Store>();
  if (!store) throw ConfigError("configuration error: the world has no key-value store for the profile");
  AesCrypto aes = KeyFromSettings(SettingsOf(world));
  crypto::AesIv vector = NameIvFromResource(world);
  return world.AddService<EncryptedPrefs>(*store, aes, vector);
}

EncryptedPrefs& EncryptedPrefs::Current() { return Install(engine::World::Current()); }
