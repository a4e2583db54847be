/*
 * Joins names into one ':'-separated text and splits it again, escaping separators inside names.
 */
#include "profile/block_list_text.h"

namespace block_list_text {

std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += ':';
    for (char c : names[i]) {
      if (c == ':' || c == '\\') text += '\\';
      text += c;
    }
  }
  return text;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> names(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A '\' at the very end has nothing to escape and is kept. The text a\:b:c gives the names a:b
    // and c.
    bool escaped = c == '\\' && i + 1 < text.size() && (text[i + 1] == ':' || text[i + 1] == '\\');
    if (escaped)
      names.back() += text[++i];
    else if (c == ':')
      names.emplace_back();
    else
      names.back() += c;
  }
  return names;
}

}  // namespace block_list_text
