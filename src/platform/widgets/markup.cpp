/*
 * Turns text with bracketed tags into runs of plain text that each have one colour, bold and
 * italic state. ParseMarkup walks the text, gathers characters in a pending string and lets
 * ApplyTag change the style; each accepted tag ends the pending run. Brackets that form no known
 * tag stay as text. What EscapeMarkup writes comes back from StripMarkup as the original text.
 */
#include <cctype>

#include "platform/widgets.h"

namespace widgets {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The caller must pass at least two characters. "80" gives 128 / 255, about 0.5.
bool ParseHexByte(std::string_view two, float& out) {
  int hi = HexDigit(two[0]), lo = HexDigit(two[1]);
  if (hi < 0 || lo < 0) return false;
  out = static_cast<float>(hi * 16 + lo) / 255.0f;
  return true;
}

// Underline, strike, sub, sup, c and url tags are accepted so that they vanish from the text;
// ApplyTag changes no style for them.
bool IsStyleTag(std::string_view tag) {
  static constexpr std::string_view kTags[] = {"b",   "/b",   "i",   "/i",   "u", "/u", "s",   "/s",
                                               "sub", "/sub", "sup", "/sup", "c", "/c", "/url"};
  for (auto t : kTags)
    if (tag == t) return true;
  return tag.size() > 4 && tag.substr(0, 4) == "url=";
}

// The style state while walking a text.
struct Style {
  std::vector<Color> colors;  // colour stack; the base colour at the bottom
  float alpha = 1;            // the two-digit alpha code in force
  bool bold = false;
  bool italic = false;
};

// Applies a tag; false when the bracketed text is not markup.
bool ApplyTag(std::string_view tag, Style& style) {
  Color c;
  if ((tag.size() == 6 || tag.size() == 8) && ParseHexColor(tag, c)) {
    // Six digits carry no alpha, so the base colour's alpha is used.
    if (tag.size() == 6) c.a = style.colors.front().a;
    style.colors.push_back(c);
    return true;
  }
  if (tag.size() == 2) {
    float a;
    // A closing tag such as "/b" fails here, since a slash is no hex digit, and goes on to the
    // style tags.
    if (ParseHexByte(tag, a)) return style.alpha = a, true;
  }
  if (tag == "-") {
    // The base colour is never popped, so front() and back() stay valid however many "[-]" tags
    // the text has.
    if (style.colors.size() > 1) style.colors.pop_back();
    return true;
  }
  if (!IsStyleTag(tag)) return false;
  if (tag == "b") style.bold = true;
  if (tag == "/b") style.bold = false;
  if (tag == "i") style.italic = true;
  if (tag == "/i") style.italic = false;
  return true;
}

}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  Color c;
  float* parts[] = {&c.r, &c.g, &c.b, &c.a};
  for (size_t i = 0; i * 2 < hex.size(); ++i)
    if (!ParseHexByte(hex.substr(i * 2, 2), *parts[i])) return false;
  // Written only after every pair has parsed, so a failed call leaves out unchanged.
  out = c;
  return true;
}

std::vector<TextRun> ParseMarkup(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  Style style;
  style.colors.push_back(base);
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    Color c = style.colors.back();
    // The alpha code multiplies the colour's own alpha: 0.5 under "[80]" gives about 0.25.
    c.a *= style.alpha;
    runs.push_back({std::move(pending), c, style.bold, style.italic});
    pending.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '[') {
      // Tested before the tag search, which would reject this escape and leave all three
      // characters in the text.
      if (text.substr(i, 3) == "[[]") {
        pending += '[';
        i += 3;
        continue;
      }
      size_t close = text.find(']', i + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        Style before = style;
        if (ApplyTag(tag, style)) {
          // The text so far keeps the style it was written in.
          std::swap(before, style);
          flush();
          style = std::move(before);
          i = close + 1;
          continue;
        }
      }
    }
    // A rejected bracket adds just one character, so a tag further on still counts: "[x[b]" keeps
    // "[x" and turns bold on.
    pending += text[i++];
  }
  flush();
  return runs;
}

std::string StripMarkup(std::string_view text) {
  std::string out;
  for (auto& run : ParseMarkup(text)) out += run.text;
  return out;
}

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '[')
      out += "[[]";
    else
      out += c;
  }
  return out;
}

}  // namespace widgets
