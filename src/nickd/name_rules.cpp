/*
 * Decides whether a name may be registered, first by its length in UTF-16 units, then by each
 * decoded code point.
 */
#include "nickd/name_rules.h"

#include <optional>

#include "platform/utf8.h"

namespace nickd {
namespace {

constexpr size_t kMinUnits = 3;
constexpr size_t kMaxUnits = 14;

bool IsForbidden(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
         cp == U'[' || cp == U']';
}

}  // namespace

bool IsAcceptableName(std::string_view name) {
  std::optional<size_t> units = utf8::Utf16Length(name);
  // A code point above U+FFFF counts as two units, so seven such emoji reach the limit.
  if (!units || *units < kMinUnits || *units > kMaxUnits) return false;
  for (const utf8::CodePoint& cp : utf8::Decode(name))
    if (IsForbidden(cp.value)) return false;
  return true;
}

}  // namespace nickd
