/*
 * Sets up the key text and name IV for a world of its own or one that another fixture built.
 */
#include "support/game/profile_world.h"

namespace profile_test {

std::string NameIvBytes() {
  std::string iv;
  // Appended byte by byte, since the first byte is zero and would end a C string at once.
  for (char c = 0; c < 16; ++c) iv += c;
  return iv;
}

ProfileWorld::ProfileWorld(const std::string& storePath, const std::string& keyText, const std::string& nameIv)
    : world("profile"),
      store(world.AddService<prefs::Store>(storePath)),
      config(world.AddService<settings::Settings>()),
      scope(world) {
  InstallProfileKeys(world, config, keyText, nameIv);
}

void InstallProfileKeys(engine::World& world, settings::Settings& config, const std::string& keyText,
                        const std::string& nameIv) {
  config.Set(EncryptedPrefs::KEY_SETTING, keyText);
  world.RegisterBytes(EncryptedPrefs::ENCRYPTPREFS_SETTING_FILE, nameIv);
}

}  // namespace profile_test
