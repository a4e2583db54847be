#pragma once
// The text tables, the language choice and the bot names.
//
// LangManager is the one source of player-visible text. At creation it picks the language
// (the saved "LangType", else the device language) and builds that language's table and bot
// names; a language change saves the choice and restarts the game from scene 0.
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"

class LangManager : public engine::Component {
 public:
  using Table = std::unordered_map<std::string, std::string>;
  static constexpr int kLanguageCount = 3;  // 0 English, 1 Korean, 2 Japanese
  static constexpr int kNameSlots = 11;

  // Index = language number; only the current language's slot holds a table. Absent until the
  // first table is built (a lookup builds one on demand, hence mutable).
  mutable std::optional<std::array<Table, kLanguageCount>> Lang;
  // Bot-name lists by language number; only the current language's slot is filled.
  std::array<std::vector<std::string>, kNameSlots> AIName;
  // The profanity filter's word-list languages: "english", plus "korean" or "japanese".
  std::vector<std::string> BWL;
  // The current language; 0 until the language has been chosen.
  int LangType = 0;

  // The language choice (see the class comment).
  void Awake() override;

  // The text of a key in the current language; "" when the table lacks it.
  std::string getLang(const std::string& key) const;
  // getLang on the current world's hub; "" when there is no hub or no LangManager.
  static std::string Text(const std::string& key);
  // A bot name of the current language, drawn uniformly (names may repeat between bots).
  std::string getAINAME();

  // Save the language choice, flush the store and restart from scene 0. The current LangType
  // stays as it is until the restart. Button handlers.
  void setKR();
  void setJP();
  void setUS();

  // Builds the table of language t (0, 1 or 2), dropping any table built before.
  void LangCreate(int t) const;
  // Builds the bot-name list of language t (0, 1 or 2), dropping any list built before.
  void AINAME(int t);

  const engine::MethodTable& Methods() const override;

 private:
  void SaveAndRestart(int langType);
};
