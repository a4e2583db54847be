#include "names/nickname_text.h"

#include <optional>

#include "platform/utf8.h"

namespace nickname_text {
namespace {

bool IsForbidden(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
         cp == U'[' || cp == U']';
}

}  // namespace

size_t Units(std::string_view name) {
  if (std::optional<size_t> units = utf8::Utf16Length(name)) return *units;
  return *utf8::Utf16Length(utf8::ReplaceInvalid(name));
}

bool HasForbiddenText(std::string_view name) {
  if (!utf8::Utf16Length(name)) return true;
  for (const utf8::CodePoint& cp : utf8::Decode(name))
    if (IsForbidden(cp.value)) return true;
  return false;
}

bool IsAcceptable(std::string_view name) {
  size_t units = Units(name);
  return units >= kMinUnits && units <= kMaxUnits && !HasForbiddenText(name);
}

}  // namespace nickname_text
