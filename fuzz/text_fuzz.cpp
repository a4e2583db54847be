// The readers of texts from outside that the game keeps or shows: the first byte picks one,
// the rest is its text.
//   markup       another player's name or chat line: escaped, it shows literally; parsed,
//                its runs are what the player reads
//   block list   the saved "Block" text: read, written and read again, the same names
//   profanity    a word list and a text: masking changes only the bad words' code points
//   settings     a deployment's settings file: read whole or refused, keys and values trimmed
//   nickname     the registry's answer: "exist" around white space is taken, all else free
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_world.h"
#include "platform/profanity.h"
#include "platform/settings.h"
#include "platform/utf8.h"
#include "platform/widgets.h"
#include "profile/block_list_text.h"
#include "profile/nickname_registry.h"

namespace {

using fuzzing::Check;

void Markup(std::string_view text) {
  const std::string escaped = widgets::EscapeMarkup(text);
  Check(widgets::StripMarkup(escaped) == text, "escaped text shows literally");
  std::string shown;
  for (const widgets::TextRun& run : widgets::ParseMarkup(text)) {
    Check(!run.text.empty(), "no run is empty");
    shown += run.text;
  }
  Check(shown == widgets::StripMarkup(text), "the runs are the text without its markup");
  Check(shown.size() <= text.size(), "markup only takes away");
}

void BlockList(const std::string& text) {
  const std::vector<std::string> names = block_list_text::Split(text);
  Check(!names.empty(), "a text holds at least one name");
  Check(block_list_text::Split(block_list_text::Join(names)) == names, "written names read back the same");
}

// "<word list>\0<text>": the list as a language's file, the text to mask.
void Profanity(std::string_view input) {
  const size_t split = input.find('\0');
  const std::string list(input.substr(0, split));
  const std::string text(split == std::string_view::npos ? std::string_view{} : input.substr(split + 1));
  profanity::Filter filter;
  filter.AddWordList("fuzz", list);
  const std::vector<std::string> languages = {"fuzz", "missing"};
  const std::string masked = filter.ReplaceAllBadWords(text, languages, U'*');
  Check(utf8::Decode(masked).size() == utf8::Decode(text).size(), "masking keeps the count of code points");
  if (!filter.ContainsBadWord(text, languages)) Check(masked == text, "a clean text is left as it is");
}

bool Trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  return s.find('\n') == std::string_view::npos && (s.empty() || (!blank(s.front()) && !blank(s.back())));
}

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

void Settings(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  bool tooLong = false;
  for (std::string_view line : lines) tooLong = tooLong || line.size() > settings::Settings::kMaxLineBytes;
  settings::Settings s;
  std::string error;
  const bool read = s.LoadText(text, &error);
  Check(read == !tooLong, "only a text with a line over the length is refused");
  Check(read || !error.empty(), "a refusal says why");
  for (std::string_view line : lines)
    if (size_t eq = line.find('='); read && eq != std::string_view::npos)
      if (auto value = s.Find(Trim(line.substr(0, eq)))) Check(Trimmed(*value), "values are trimmed");
}

void NicknameAnswer(std::string_view text) {
  const size_t a = text.find_first_not_of(" \t\r\n\v\f");
  const size_t b = text.find_last_not_of(" \t\r\n\v\f");
  const bool exist = a != std::string_view::npos && text.substr(a, b - a + 1) == "exist";
  Check((nickname::ReadText(text) == nickname::Answer::Taken) == exist, "only \"exist\" is taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0:
      Markup(text);
      break;
    case 1:
      BlockList(std::string(text));
      break;
    case 2:
      Profanity(text);
      break;
    case 3:
      Settings(text);
      break;
    case 4:
      NicknameAnswer(text);
      break;
  }
  return 0;
}
