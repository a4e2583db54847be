#pragma once
// The game's texts and bot names as data: one source file per language.
#include <span>
#include <string_view>

namespace text {

struct Entry {
  std::string_view key;
  std::string_view text;
};

enum Language : int { kEnglish = 0, kKorean = 1, kJapanese = 2 };

// The 124 (key, text) pairs of a language, in table order. Empty for an unknown number.
std::span<const Entry> Texts(int language);
// The ordered bot names of a language. Empty for an unknown number.
std::span<const std::string_view> BotNames(int language);

// The per-language data behind the two functions above.
std::span<const Entry> EnglishTexts();
std::span<const Entry> KoreanTexts();
std::span<const Entry> JapaneseTexts();
std::span<const std::string_view> EnglishBotNames();
std::span<const std::string_view> KoreanBotNames();
std::span<const std::string_view> JapaneseBotNames();

}  // namespace text
