/*
 * Maps a language number to its data source. Both switches must cover the same languages; an
 * unknown number gives an empty span, which callers can loop over without a special case.
 */
#include "text/texts.h"

namespace text {

std::span<const Entry> Texts(int language) {
  switch (language) {
    case kEnglish:
      return EnglishTexts();
    case kKorean:
      return KoreanTexts();
    case kJapanese:
      return JapaneseTexts();
    default:
      return {};
  }
}

std::span<const std::string_view> BotNames(int language) {
  switch (language) {
    case kEnglish:
      return EnglishBotNames();
    case kKorean:
      return KoreanBotNames();
    case kJapanese:
      return JapaneseBotNames();
    default:
      return {};
  }
}

}  // namespace text
