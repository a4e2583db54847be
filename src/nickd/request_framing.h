#pragma once
// Where one HTTP/1.1 request ends in the bytes received so far, found before any of it is
// handled: the registry reads a request whole, within its limits, before a worker thread
// sees it, so a slow or oversized client never holds a worker. The rules are strict where
// two readers could disagree on the framing (both a length and chunks, a length twice,
// chunk sizes with prefixes or trailers): such a request is refused.
#include <cstddef>
#include <string_view>

namespace nickd {

struct Framing {
  enum class Kind { Incomplete, Complete, Refused } kind = Kind::Incomplete;
  size_t length = 0;  // Complete: the request's length in bytes, its body included
  int status = 0;     // Refused: the answer's status (400, 413 or 431)
};

struct FramingLimits {
  size_t maxHeaderBytes;  // the request line and the header fields, with their line ends
  size_t maxBodyBytes;    // the body, however it is framed (a chunked body: its data)
};

// Looks at the start of `received`; a request that already passes a limit is refused as soon
// as that shows, so no more of it needs to be read.
Framing FrameRequest(std::string_view received, const FramingLimits& limits);

}  // namespace nickd
