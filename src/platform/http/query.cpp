// Percent-encoding of URL query values.
#include "platform/http.h"

namespace http {
namespace {
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}
}  // namespace

std::string EncodeQueryValue(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Each input byte becomes at most three characters, so the string never has to grow inside the
  // loop.
  out.reserve(utf8.size() * 3);
  for (unsigned char c : utf8) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The byte is unsigned, so the shift gives 0 to 15: 0xE9 is written as %E9.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace http
