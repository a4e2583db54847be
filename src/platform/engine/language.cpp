/*
 * Turns a locale string into a supported language, and a language into its English name.
 */
#include <algorithm>
#include <cctype>

#include "platform/engine/world.h"

namespace engine {

SystemLanguage LanguageFromLocale(const std::string& locale) {
  // Two letters decide, in either case: "ko_KR" and "KO" both give Korean. An empty or one-letter
  // string matches nothing and gives Other.
  std::string l = locale.substr(0, 2);
  std::transform(l.begin(), l.end(), l.begin(), ::tolower);
  if (l == "ko") return SystemLanguage::Korean;
  if (l == "ja") return SystemLanguage::Japanese;
  if (l == "en") return SystemLanguage::English;
  return SystemLanguage::Other;
}

const char* LanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::English:
      return "English";
    case SystemLanguage::Korean:
      return "Korean";
    case SystemLanguage::Japanese:
      return "Japanese";
    case SystemLanguage::Other:
      break;
  }
  return "Other";
}

}  // namespace engine
