#pragma once
// Fills the numbered placeholders "{0}", "{1}", ... of a text in one pass, left to right.
// What is put in is never read again, so an argument holding "{1}" stays literal. "{{" and
// "}}" stand for single braces; a placeholder without a matching argument stays as written.
#include <initializer_list>
#include <string>
#include <string_view>

namespace text {

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
  return Format(pattern, {std::string_view(args)...});
}

}  // namespace text
