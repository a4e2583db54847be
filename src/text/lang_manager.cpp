/*
 * Chooses the language, then serves texts and bot names from string copies of that language's
 * data. Awake settles LangType first, since the table, the name list and the filter languages all
 * follow from it. A language change only writes the preference and reloads scene 0, where the next
 * Awake reads it back.
 */
#include "text/lang_manager.h"

#include "core/main_manager.h"
#include "platform/prefs.h"
#include "text/texts.h"

namespace {

constexpr const char* kLangTypeKey = "LangType";
constexpr int kNoSavedLanguage = -1;

int LanguageOfDevice(engine::SystemLanguage device) {
  switch (device) {
    case engine::SystemLanguage::Korean:
      return text::kKorean;
    case engine::SystemLanguage::Japanese:
      return text::kJapanese;
    default:
      return text::kEnglish;
  }
}

bool IsLanguage(int t) { return t >= 0 && t < LangManager::kLanguageCount; }

}  // namespace

void LangManager::Awake() {
  BWL = {"english"};
  int saved = prefs::Current().GetInt(kLangTypeKey, kNoSavedLanguage);
  // A saved number out of range, say 7, falls back to English; only -1 means nothing was saved and
  // asks the device.
  if (saved != kNoSavedLanguage)
    LangType = IsLanguage(saved) ? saved : text::kEnglish;
  else
    LangType = LanguageOfDevice(world().App().systemLanguage);  // not saved: asked again next start
  LangCreate(LangType);
  AINAME(LangType);
  if (LangType == text::kKorean) BWL = {"english", "korean"};
  if (LangType == text::kJapanese) BWL = {"english", "japanese"};
}

std::string LangManager::Text(const std::string& key) {
  LangManager* lang = MainManager::Get(&MainManager::Lang);
  return lang ? lang->getLang(key) : std::string();
}

std::string LangManager::getLang(const std::string& key) const {
  // Covers lookups made before Awake. A table already built is not rebuilt if LangType changes
  // later, so that language's slot would be empty and give "".
  if (!Lang) LangCreate(LangType);
  if (!IsLanguage(LangType)) return {};
  const Table& table = (*Lang)[size_t(LangType)];
  auto it = table.find(key);
  return it == table.end() ? std::string() : it->second;
}

std::string LangManager::getAINAME() {
  if (!IsLanguage(LangType)) return {};
  const auto& names = AIName[size_t(LangType)];
  if (names.empty()) return {};
  // The upper bound has to be exclusive, as r is used as an index unchecked. The empty list
  // returned earlier, without using up a random number.
  int r = world().Rng().Range(0, int(names.size()));
  return names[size_t(r)];
}

void LangManager::setKR() { SaveAndRestart(text::kKorean); }
void LangManager::setJP() { SaveAndRestart(text::kJapanese); }
void LangManager::setUS() { SaveAndRestart(text::kEnglish); }

void LangManager::SaveAndRestart(int langType) {
  prefs::Store& store = prefs::Current();
  store.SetInt(kLangTypeKey, langType);
  store.Save();
  world().LoadScene(0);
}

void LangManager::LangCreate(int t) const {
  // Replaces all three tables with empty ones, even for an invalid t, so getLang then finds Lang
  // present and doesn't build again.
  Lang.emplace();
  if (!IsLanguage(t)) return;
  Table& table = (*Lang)[size_t(t)];
  auto entries = text::Texts(t);
  table.reserve(entries.size());
  for (const auto& e : entries) table.emplace(e.key, e.text);
}

void LangManager::AINAME(int t) {
  AIName = {};
  if (!IsLanguage(t)) return;
  for (std::string_view name : text::BotNames(t)) AIName[size_t(t)].emplace_back(name);
}

const engine::MethodTable& LangManager::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<LangManager>()
                                               .Add("setKR", &LangManager::setKR)
                                               .Add("setJP", &LangManager::setJP)
                                               .Add("setUS", &LangManager::setUS);
  return table;
}
