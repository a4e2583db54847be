#include "nickd/database_url.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

namespace nickd {
namespace {

constexpr std::string_view kMask = "***";
constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

struct Span {
  size_t at;
  size_t length;
};

size_t SchemeLength(std::string_view url) {
  for (std::string_view scheme : kSchemes)
    if (url.substr(0, scheme.size()) == scheme) return scheme.size();
  return 0;
}

// Where the passwords are written in a connection URL: after the user name (the user part
// ends at the first "@" before any "/") and as the values of "password" query parameters.
std::vector<Span> PasswordSpans(std::string_view url) {
  std::vector<Span> spans;
  size_t start = SchemeLength(url);
  if (start == 0) return spans;
  size_t userEnd = url.find_first_of("@/", start);
  size_t afterUser = start;
  if (userEnd != std::string_view::npos && url[userEnd] == '@') {
    size_t colon = url.find(':', start);
    if (colon < userEnd) spans.push_back({colon + 1, userEnd - colon - 1});
    afterUser = userEnd + 1;
  }
  // The query comes after the user part: spans never overlap.
  size_t query = url.find('?', afterUser);
  for (size_t at = query; at != std::string_view::npos; at = url.find('&', at + 1)) {
    constexpr std::string_view key = "password=";
    if (url.substr(at + 1, key.size()) != key) continue;
    size_t value = at + 1 + key.size();
    size_t end = url.find('&', value);
    spans.push_back({value, (end == std::string_view::npos ? url.size() : end) - value});
  }
  return spans;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
    int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

void MarkAll(const std::string& text, const std::string& secret, std::vector<bool>& marked) {
  if (secret.empty()) return;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 1))
    std::fill(marked.begin() + static_cast<std::ptrdiff_t>(at),
              marked.begin() + static_cast<std::ptrdiff_t>(at + secret.size()), true);
}

}  // namespace

DatabaseUrl ParseDatabaseUrl(const std::string& text) {
  return {SchemeLength(text) ? DatabaseUrl::Kind::Postgres : DatabaseUrl::Kind::Sqlite, text};
}

std::string MaskPassword(const std::string& url) {
  std::string masked = url;
  std::vector<Span> spans = PasswordSpans(url);
  for (auto it = spans.rbegin(); it != spans.rend(); ++it)  // from the back, so earlier spans stay put
    if (it->length) masked.replace(it->at, it->length, kMask);
  return masked;
}

std::string RedactPassword(std::string text, const std::string& url) {
  // Every password is found in the text as it came, and each stretch of them becomes one
  // mask: a password that a mask holds ("*") is not found again in the masks.
  std::vector<bool> marked(text.size(), false);
  for (const Span& span : PasswordSpans(url)) {
    std::string written = url.substr(span.at, span.length);
    MarkAll(text, written, marked);
    MarkAll(text, PercentDecoded(written), marked);
  }
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!marked[i])
      out += text[i];
    else if (i == 0 || !marked[i - 1])
      out += kMask;
  }
  return out;
}

}  // namespace nickd
