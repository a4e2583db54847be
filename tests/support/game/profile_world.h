#pragma once
// A world with what the profile needs: a plain store (in memory, or on a file), the store's
// key text as a setting and its name IV as the "encryptprefs" resource.
#include <string>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "profile/encrypted_prefs.h"

namespace profile_test {

constexpr const char* kKeyText = "0123456789abcdef";
// Bytes 00 01 02 ... 0f.
std::string NameIvBytes();
// Gives the world the store's key text (as a setting) and its name IV (as a resource).
void InstallProfileKeys(engine::World& world, settings::Settings& config, const std::string& keyText = kKeyText,
                        const std::string& nameIv = NameIvBytes());

struct ProfileWorld {
  explicit ProfileWorld(const std::string& storePath = {}, const std::string& keyText = kKeyText,
                        const std::string& nameIv = NameIvBytes());
  EncryptedPrefs& Encrypted() { return EncryptedPrefs::Install(world); }

  engine::World world;
  prefs::Store& store;
  settings::Settings& config;
  engine::World::Scope scope;
};

}  // namespace profile_test
