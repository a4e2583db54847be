/*
 * Reads the service key from the settings and checks the form of a key.
 */
#include "core/static_manager.h"

#include "platform/settings.h"

std::string StaticManager::ServerKey() { return settings::Current().Get("server_key"); }

bool StaticManager::IsServerKeyForm(const std::string& key) {
  // 32 digits plus 4 hyphens; the fixed length also keeps the hyphen offsets below valid.
  if (key.size() != 36) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    char c = key[i];
    if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
