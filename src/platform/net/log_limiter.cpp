/*
 * Masks and quotes text for the log, and passes lines on while the budget lasts, counting the
 * rest.
 */
#include "platform/net/log_limiter.h"

namespace network {

std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Unsigned, or UTF-8 bytes from 0x80 up could compare as negative and turn into '?'.
  for (unsigned char c : text) out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  return out;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : Printable(text)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

void LogLimiter::Line(const std::string& line, double now) {
  if (!budget_.Take(now)) {
    ++suppressed_;
    ++suppressedTotal_;
    return;
  }
  if (suppressed_ > 0) sink_("(" + std::to_string(suppressed_) + " lines left out of the log)");
  suppressed_ = 0;
  sink_(line);
}

}  // namespace network
