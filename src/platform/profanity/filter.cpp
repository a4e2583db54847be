/*
 * Folds words and texts to the same form, marks the code points of a text that bad words cover,
 * and answers both public questions from those marks. The lists are filled through AddWordList,
 * which cleans the lines and hands them to AddWords; Mark then searches them for the languages
 * asked for. The manager loads the lists in Awake, and the free functions at the end reach it
 * through the current world, so they have an effect only once Awake has loaded a list.
 */
#include <sstream>

#include "platform/profanity.h"
#include "platform/utf8.h"

namespace profanity {
namespace {
std::u32string FoldText(const std::string& text) {
  std::u32string out;
  for (const auto& cp : utf8::Decode(text)) out += utf8::Fold(cp.value);
  return out;
}
}  // namespace

void Filter::AddWords(const std::string& language, const std::vector<std::string>& words) {
  // The entry is made even when no word follows, so a list of nothing but comments still makes
  // HasLanguage true.
  auto& list = words_[language];
  for (const auto& w : words) {
    std::u32string folded = FoldText(w);
    if (!folded.empty()) list.push_back(std::move(folded));
  }
}

void Filter::AddWordList(const std::string& language, const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    // The test looks at the first character that is not blank, so an indented "#" also starts a
    // comment, while a "#" later in the line stays part of the word.
    if (start == std::string::npos || line[start] == '#') continue;
    words.push_back(line.substr(start));
  }
  AddWords(language, words);
}

std::vector<bool> Filter::Mark(const std::u32string& folded, const std::vector<std::string>& languages) const {
  std::vector<bool> marked(folded.size(), false);
  for (const auto& language : languages) {
    auto it = words_.find(language);
    // A language without a list is skipped, and the others still count.
    if (it == words_.end()) continue;
    // The search resumes one code point after each hit, not after the word, so overlapping hits
    // are marked too: "aba" in "ababa" is found at 0 and 2, which marks all five.
    for (const auto& word : it->second)
      for (size_t at = folded.find(word); at != std::u32string::npos; at = folded.find(word, at + 1))
        std::fill(marked.begin() + static_cast<ptrdiff_t>(at),
                  marked.begin() + static_cast<ptrdiff_t>(at + word.size()), true);
  }
  return marked;
}

bool Filter::ContainsBadWord(const std::string& text, const std::vector<std::string>& languages) const {
  auto marked = Mark(FoldText(text), languages);
  return std::find(marked.begin(), marked.end(), true) != marked.end();
}

std::string Filter::ReplaceAllBadWords(const std::string& text, const std::vector<std::string>& languages,
                                       char32_t mask) const {
  auto cps = utf8::Decode(text);
  std::u32string folded;
  // Adds one folded code point per decoded one, so marked[i] belongs to cps[i]. Code points left
  // unmarked are copied as bytes from the original text and keep their case.
  for (const auto& cp : cps) folded += utf8::Fold(cp.value);
  auto marked = Mark(folded, languages);
  std::string out;
  for (size_t i = 0; i < cps.size(); ++i)
    out += marked[i] ? utf8::Encode(mask) : text.substr(cps[i].offset, cps[i].length);
  return out;
}

// ---- the manager object ------------------------------------------------------------------

void FilterManager::Awake() {
  world().SetSingleton(this);
  // Only an object without a parent is kept across scene loads here; a child shares the fate of
  // its parent.
  if (keepAcrossScenes && !gameObject().Parent()) gameObject().DontDestroyOnLoad();
  int loaded = 0;
  for (const char* language : kLanguages) {
    auto text = world().LoadBytes(std::string("profanity/") + language + ".txt");
    if (!text) {
      engine::LogWarning("profanity: no word list for ", language);
      continue;
    }
    filter_.AddWordList(language, *text);
    ++loaded;
  }
  // One loaded list is enough to be ready; a missing file costs only its own language.
  ready_ = loaded > 0;
}

FilterManager* Current() {
  engine::World* w = engine::World::CurrentOrNull();
  return w ? w->GetSingleton<FilterManager>() : nullptr;
}

bool IsReady() {
  FilterManager* m = Current();
  return m && m->Ready();
}

bool ContainsBadWord(const std::string& text, const std::vector<std::string>& languages) {
  FilterManager* m = Current();
  return m && m->Ready() && m->Words().ContainsBadWord(text, languages);
}

std::string ReplaceAllBadWords(const std::string& text, const std::vector<std::string>& languages) {
  FilterManager* m = Current();
  return m && m->Ready() ? m->Words().ReplaceAllBadWords(text, languages) : text;
}

}  // namespace profanity
