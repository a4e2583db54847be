#include "core/static_manager.h"

#include "platform/settings.h"

std::string StaticManager::ServerKey() { return settings::Current().Get("server_key"); }
