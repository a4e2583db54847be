/*
 * Hands the name and the LangManager's language list, or an empty list, to the profanity filter.
 */
#include "profile/nickname_rules.h"

#include "core/main_manager.h"
#include "platform/profanity.h"
#include "text/lang_manager.h"

namespace nickname {

bool IsProfane(const std::string& name) {
  LangManager* lang = MainManager::Get(&MainManager::Lang);
  return profanity::ContainsBadWord(name, lang ? lang->BWL : std::vector<std::string>{});
}

}  // namespace nickname
