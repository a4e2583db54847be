#pragma once
// The profanity filter: per-language bad-word lists, "contains a bad word" and "replace all
// bad words" for a text and a list of languages. Matching works on Unicode code points, finds
// a word also inside a longer word, and ignores case where the script has case.
//
// In a world the filter lives in its manager object, a component that the resource "BWF"
// builds; it loads the lists from assets/profanity/<language>.txt (one word per line, "#"
// comments) and keeps its object across scene loads.
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace profanity {

class Filter {
 public:
  // Adds the words of one language (each a UTF-8 text).
  void AddWords(const std::string& language, const std::vector<std::string>& words);
  // Reads "one word per line" text; blank lines and lines starting with "#" are skipped.
  void AddWordList(const std::string& language, const std::string& text);
  bool HasLanguage(const std::string& language) const { return words_.count(language) != 0; }

  bool ContainsBadWord(const std::string& text, const std::vector<std::string>& languages) const;
  // Every code point of every bad word found becomes `mask`.
  std::string ReplaceAllBadWords(const std::string& text, const std::vector<std::string>& languages,
                                 char32_t mask = U'*') const;

 private:
  // For each code point of the text: is it part of a bad word?
  std::vector<bool> Mark(const std::u32string& folded, const std::vector<std::string>& languages) const;
  std::map<std::string, std::vector<std::u32string>> words_;  // folded
};

// The filter's manager object.
class FilterManager : public engine::Component {
 public:
  static constexpr const char* kLanguages[] = {"english", "korean", "japanese"};
  // Whether the object outlives scene loads: the filter's own setting.
  bool keepAcrossScenes = true;

  void Awake() override;
  bool Ready() const { return ready_; }
  const Filter& Words() const { return filter_; }

 private:
  Filter filter_;
  bool ready_ = false;
};

// The current world's filter manager, or null when none was made.
FilterManager* Current();
// True when the current world has a filter with its lists loaded.
bool IsReady();
// Both answer as if the text were clean when the world has no ready filter.
bool ContainsBadWord(const std::string& text, const std::vector<std::string>& languages);
std::string ReplaceAllBadWords(const std::string& text, const std::vector<std::string>& languages);

}  // namespace profanity
