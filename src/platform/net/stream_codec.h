#pragma once
// The bytes of the relay's downstream state stream on ENet (docs/protocol.md, "State stream
// on ENet"). The relay sends a client its state updates in numbered stream batches; each
// update travels whole, or as what changed since a state of the same object that the client
// got in an earlier batch and acknowledged. The client acknowledges the batches it got.
// Encoding and decoding only: the relay's baselines are stream_baselines.h, the client's
// stream_receiver.h. The decoder treats every byte as hostile, like the message decoder.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/message.h"

namespace network::wire {

// Type bytes beside the message set's: these two never reach the room service or the client's
// dispatch.
constexpr uint8_t kStreamAckType = 14;    // client to relay
constexpr uint8_t kStreamBatchType = 48;  // relay to client
// A change names its baseline by how many stream batches before its own the client got it.
constexpr int kMostBaseAge = 255;

// The client got stream batch `newest` and, for each bit i of `earlier`, batch newest - 1 - i,
// with every update in it rebuilt.
struct StreamAck {
  uint32_t newest = 0;
  uint32_t earlier = 0;
  friend bool operator==(const StreamAck&, const StreamAck&) = default;
};
std::string EncodeStreamAck(const StreamAck& ack);
// None, with the reason in `error`, when the bytes are not a well-formed acknowledgement.
std::optional<StreamAck> DecodeStreamAck(std::string_view bytes, std::string* error = nullptr);

// What a message is, by its first two bytes (the decoders check everything again).
bool IsStreamAck(std::string_view message);
bool IsStreamBatch(std::string_view message);

// A stream batch is its header followed by entries. An entry is a head (the object, the age
// of its baseline) and a body that depends only on the update and its baseline, so that one
// body serves every peer that has that baseline.
std::string StreamBatchHeader(uint16_t sequence);
std::string StreamEntryHead(int viewId, int baseAge);
// The update whole (base age 0); none (with the reason) when it breaks a bound of the codec.
std::optional<std::string> EncodeWholeBody(const StateEvent& update, std::string* error = nullptr);
// The update as its change from `base`, a state of the same object.
std::optional<std::string> EncodeChangeBody(const StateEvent& update, const StateEvent& base,
                                            std::string* error = nullptr);
// Head and body: the change from a baseline the client got `baseAge` batches (1 to
// kMostBaseAge) before the one this entry goes in, or the update whole.
std::optional<std::string> EncodeWholeEntry(const StateEvent& update, std::string* error = nullptr);
std::optional<std::string> EncodeChangeEntry(const StateEvent& update, const StateEvent& base, int baseAge,
                                             std::string* error = nullptr);

// The baseline of object `viewId` that the client got `baseAge` batches before this one; null
// when it no longer has it.
using StreamBaseLookup = std::function<const StateEvent*(int viewId, int baseAge)>;

struct StreamUpdate {
  int viewId = 0;
  int baseAge = 0;                   // 0: sent whole
  std::optional<StateEvent> update;  // none: not rebuilt, `skipped` says why
  std::string skipped;
};
struct StreamBatch {
  uint16_t sequence = 0;
  std::vector<StreamUpdate> updates;
};
// The updates of a stream batch, rebuilt against the baselines `base` finds. None, with the
// reason, when the batch breaks a byte rule; an update whose baseline is missing, or does not
// fit it, is skipped and the rest still read.
std::optional<StreamBatch> DecodeStreamBatch(std::string_view bytes, const StreamBaseLookup& base,
                                             std::string* error = nullptr);

}  // namespace network::wire
