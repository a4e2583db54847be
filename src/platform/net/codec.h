#pragma once
// Encoding and decoding of wire messages (layout in docs/protocol.md). The decoder treats
// every byte as hostile: lengths are bounded, nothing is read past the end, numbers must be
// finite, enumerations in range, and a bad message yields an error text, never a crash.
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/message.h"

namespace network::wire {

// The bytes of a message; none (with the reason in `error`) when the message breaks a bound
// the decoder would refuse.
std::optional<std::string> Encode(const Message& message, std::string* error = nullptr);

struct DecodeResult {
  std::optional<Message> message;
  std::string error;  // empty when a message was decoded
  explicit operator bool() const { return message.has_value(); }
};
DecodeResult Decode(std::string_view bytes);

// How a vector of a state update travels: as whole numbers of 1, 0.1 or 0.01 (returns 0, 1
// or 2, the fewest decimals that give back exactly these floats, each within 2^27 units) or,
// when none does, as three f32 (returns -1). A stream whose fields are rounded to one or two decimals thus
// costs one to three bytes per field instead of four, and reads back the same floats.
int FixedDecimals(const engine::Vec3& v);

}  // namespace network::wire
