/*
 * Gives chat lines their colour and side number, both with a fallback for sides other than zombie
 * and human, and masks bad words.
 */
#include "ui/chat_text.h"

#include <vector>

#include "core/main_manager.h"
#include "platform/profanity.h"
#include "text/lang_manager.h"

namespace chat {

const char* SideColour(PlayerTeam side) {
  switch (side) {
    case PlayerTeam::Zombie:
      return "[FFA7A7]";
    case PlayerTeam::Human:
      return "[B2CCFF]";
    default:
      return "[B7F0B1]";
  }
}

int SideNumber(PlayerTeam side) { return side == PlayerTeam::Zombie ? 2 : side == PlayerTeam::Human ? 1 : 0; }

std::string Filter(const std::string& text) {
  LangManager* lang = MainManager::Get(&MainManager::Lang);
  // Without a LangManager the filter receives an empty language list.
  return profanity::ReplaceAllBadWords(text, lang ? lang->BWL : std::vector<std::string>{});
}

}  // namespace chat
