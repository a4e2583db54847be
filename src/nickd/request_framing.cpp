/*
 * Finds where the first HTTP request in a receive buffer ends, or why it must be refused, scanning
 * from the start on each call and keeping nothing between calls. FrameRequest locates the end of
 * the header, has ReadFraming pick out the two fields that frame a body, then either counts off a
 * declared length or walks the chunks with FrameChunks. Incomplete asks the caller to try again
 * with the same bytes and more behind them.
 */
#include "nickd/request_framing.h"

#include <cctype>
#include <optional>

namespace nickd {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
// A chunk-size line: the size in hex and room for an extension, which is ignored.
constexpr size_t kMaxChunkLine = 256;

Framing Incomplete() { return {}; }
Framing Refused(int status) { return {Framing::Kind::Refused, 0, status}; }
Framing Complete(size_t length) { return {Framing::Kind::Complete, length, 0}; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The framing fields of a request's header.
struct BodyFraming {
  std::optional<std::string_view> contentLength, transferEncoding;
  bool duplicate = false;
};

// The values are views into the received bytes and must not outlive them. Lines without a colon
// are skipped.
BodyFraming ReadFraming(std::string_view fields) {
  BodyFraming out;
  while (!fields.empty()) {
    size_t end = fields.find(kLineEnd);
    std::string_view line = fields.substr(0, end);
    fields.remove_prefix(end == std::string_view::npos ? fields.size() : end + kLineEnd.size());
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon), value = Trim(line.substr(colon + 1));
    for (auto [field, slot] :
         {std::pair{"Content-Length", &out.contentLength}, std::pair{"Transfer-Encoding", &out.transferEncoding}}) {
      if (!SameName(name, field)) continue;
      // A repeat is flagged even when both values agree. The later value takes the slot, but
      // FrameRequest refuses on the flag before it looks at either.
      if (*slot) out.duplicate = true;
      *slot = value;
    }
  }
  return out;
}

// A decimal length of at most 18 digits, nothing else.
std::optional<size_t> Decimal(std::string_view s) {
  // Eighteen digits stay below 10^18, which a 64-bit size_t holds, so the loop needs no overflow
  // check.
  if (s.empty() || s.size() > 18) return std::nullopt;
  size_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<size_t>(c - '0');
  }
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A chunked body from `at`: its end, once the last chunk and the empty line after it are in.
Framing FrameChunks(std::string_view received, size_t at, size_t maxBody) {
  // For "4\r\nWiki\r\n0\r\n\r\n" with `at` 0, the first size line moves `at` to 3, the data and
  // its line end to 9, the "0" line to 12, and the closing empty line gives Complete(14).
  size_t data = 0;
  for (;;) {
    size_t end = received.find(kLineEnd, at);
    // Without this bound a size line that never ends would stay Incomplete for as long as bytes
    // keep coming.
    if (end == std::string_view::npos) return received.size() - at > kMaxChunkLine ? Refused(400) : Incomplete();
    if (end - at > kMaxChunkLine) return Refused(400);
    std::string_view line = received.substr(at, end - at);
    size_t size = 0, digits = 0;
    for (; digits < line.size() && HexDigit(line[digits]) >= 0; ++digits) {
      size = size * 16 + static_cast<size_t>(HexDigit(line[digits]));
      if (size > maxBody) return Refused(413);  // also stops before an overflow
    }
    // Only an extension may follow the digits: no "0x", no blanks in front of them.
    if (digits == 0 || (digits < line.size() && line[digits] != ';' && line[digits] != ' ')) return Refused(400);
    data += size;
    // Chunks that each fit can still add up to too much: with a limit of 10, two chunks of 6 are
    // refused at the second size line, before its data is awaited.
    if (data > maxBody) return Refused(413);
    at = end + kLineEnd.size();
    if (size == 0) {
      // No trailer fields: the empty line must come at once.
      if (received.size() - at < kLineEnd.size()) return Incomplete();
      return received.substr(at, kLineEnd.size()) == kLineEnd ? Complete(at + kLineEnd.size()) : Refused(400);
    }
    // `at` moves past a chunk only once all of it is here, so it never exceeds received.size() and
    // the subtractions cannot wrap.
    if (received.size() - at < size + kLineEnd.size()) return Incomplete();
    if (received.substr(at + size, kLineEnd.size()) != kLineEnd) return Refused(400);
    at += size + kLineEnd.size();
  }
}

}  // namespace

Framing FrameRequest(std::string_view received, const FramingLimits& limits) {
  // The blank line must lie wholly inside the limit, so a header that ends beyond it gets 431 even
  // when all of it has arrived.
  size_t headerEnd = received.substr(0, limits.maxHeaderBytes).find(kHeaderEnd);
  if (headerEnd == std::string_view::npos)
    return received.size() >= limits.maxHeaderBytes ? Refused(431) : Incomplete();
  size_t bodyStart = headerEnd + kHeaderEnd.size();
  size_t firstLineEnd = received.find(kLineEnd);
  // The count runs from the first line's end to the header's end, which shifts the view to include
  // the last field's own line end; with no fields it is 0.
  BodyFraming framing = ReadFraming(received.substr(firstLineEnd + kLineEnd.size(), headerEnd - firstLineEnd));
  if (framing.duplicate || (framing.contentLength && framing.transferEncoding)) return Refused(400);
  if (framing.transferEncoding) {
    if (!SameName(*framing.transferEncoding, "chunked")) return Refused(400);
    return FrameChunks(received, bodyStart, limits.maxBodyBytes);
  }
  size_t length = 0;
  if (framing.contentLength) {
    std::optional<size_t> declared = Decimal(*framing.contentLength);
    // A value too long for Decimal is answered as too large, an empty or non-numeric one as
    // malformed.
    if (!declared) return Refused(framing.contentLength->size() > 18 ? 413 : 400);
    if (*declared > limits.maxBodyBytes) return Refused(413);
    length = *declared;
  }
  // Bytes beyond the request may already be in `received`; the length leaves them out.
  return received.size() - bodyStart >= length ? Complete(bodyStart + length) : Incomplete();
}

}  // namespace nickd
