#include "profile/nickname_rules.h"

#include "core/main_manager.h"
#include "platform/profanity.h"
#include "platform/utf8.h"
#include "text/lang_manager.h"

namespace nickname {

size_t Units(const std::string& name) {
  if (auto units = utf8::Utf16Length(name)) return *units;
  return *utf8::Utf16Length(utf8::ReplaceInvalid(name));
}

bool HasForbiddenText(const std::string& name) {
  return name.find_first_of("[]") != std::string::npos || !utf8::Utf16Length(name);
}

bool IsProfane(const std::string& name) {
  LangManager* lang = MainManager::Get(&MainManager::Lang);
  return profanity::ContainsBadWord(name, lang ? lang->BWL : std::vector<std::string>{});
}

}  // namespace nickname
