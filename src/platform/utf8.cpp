/*
 * Converts between UTF-8 bytes and code points. Decode does the checking, and Length, Utf16Length
 * and ReplaceInvalid build on its output, so they agree on what is malformed. Encode is the way
 * back, and Fold maps single code points by range.
 */
#include "platform/utf8.h"

namespace utf8 {

std::vector<CodePoint> Decode(std::string_view s) {
  std::vector<CodePoint> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length; 0 marks a stray continuation byte or an impossible lead such
    // as 0xFF.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // Tested before the loop, so a sequence cut off by the end is not read past it.
    bool ok = len != 0 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 decode to 0, below the 0x80 that a two-byte form must reach, so they are
    // rejected.
    ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!ok) {
      // Moves on by one byte only, which keeps a valid character after a broken lead: E2 41 gives
      // U+FFFD, then "A".
      out.push_back({0xFFFD, i, 1});
      ++i;
      continue;
    }
    out.push_back({cp, i, len});
    i += len;
  }
  return out;
}

std::string Encode(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) out += Encode(cp);
  return out;
}

size_t Length(std::string_view text) { return Decode(text).size(); }

namespace {
// Decode's mark of a malformed byte: a one-byte U+FFFD (a real U+FFFD takes three bytes).
bool Malformed(const CodePoint& cp) { return cp.value == 0xFFFD && cp.length == 1; }
}  // namespace

std::optional<size_t> Utf16Length(std::string_view text) {
  size_t units = 0;
  for (const auto& cp : Decode(text)) {
    if (Malformed(cp)) return std::nullopt;
    units += cp.value >= 0x10000 ? 2 : 1;
  }
  return units;
}

std::string ReplaceInvalid(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A bad byte grows to the three bytes EF BF BD, so the result can outgrow the reserve.
  for (const auto& cp : Decode(text)) out += Encode(cp.value);
  return out;
}

char32_t Fold(char32_t c) {
  // No return here: the result goes on to the ASCII step, so U+FF21 becomes 0x41 and then 0x61.
  if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;  // fullwidth ASCII
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;  // Latin-1
  if (c >= 0x100 && c <= 0x17F) {                            // Latin Extended-A: pairs
    // Capitals are even in the other pairs (0x100 to 0x101) but odd in these two ranges (0x139 to
    // 0x13A).
    bool oddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (oddLower) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

}  // namespace utf8
