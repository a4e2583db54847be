/*
 * Measures a nickname in UTF-16 units and checks its code points against tables of forbidden and
 * blank characters. IsAcceptable joins both tests, and each of them copes with malformed UTF-8 by
 * itself.
 */
#include "names/nickname_text.h"

#include <optional>

#include "platform/utf8.h"

namespace nickname_text {
namespace {

// Both ends belong to the range, so a single character is written twice.
struct Range {
  char32_t first, last;
};

// Unicode's format characters (category Cf): invisible, they make two names that look alike.
constexpr Range kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Unicode's white space characters.
constexpr Range kWhiteSpace[] = {{0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0},
                                 {0x1680, 0x1680}, {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F},
                                 {0x205F, 0x205F}, {0x3000, 0x3000}};

template <size_t N>
bool In(const Range (&ranges)[N], char32_t cp) {
  for (const Range& r : ranges)
    if (cp >= r.first && cp <= r.last) return true;
  return false;
}

bool IsForbidden(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == U'[' ||
         cp == U']' || In(kFormatCharacters, cp);
}

}  // namespace

// A character outside the basic plane, such as most emoji, counts as two units: seven of them fill
// the 14 allowed.
size_t Units(std::string_view name) {
  if (std::optional<size_t> units = utf8::Utf16Length(name)) return *units;
  // Replacing the invalid bytes first is what makes this second length certain to exist before it
  // is dereferenced.
  return *utf8::Utf16Length(utf8::ReplaceInvalid(name));
}

bool HasForbiddenText(std::string_view name) {
  if (!utf8::Utf16Length(name)) return true;
  // Stays true when the loop sees no character, which is how the empty name is refused.
  bool blank = true;
  for (const utf8::CodePoint& cp : utf8::Decode(name)) {
    if (IsForbidden(cp.value)) return true;
    blank = blank && In(kWhiteSpace, cp.value);
  }
  return blank;
}

bool IsAcceptable(std::string_view name) {
  size_t units = Units(name);
  return units >= kMinUnits && units <= kMaxUnits && !HasForbiddenText(name);
}

}  // namespace nickname_text
