#pragma once
// The relay's side of one peer's downstream state stream (docs/protocol.md, "State stream on
// ENet"), kept by the network thread that owns the peer. It numbers the stream batches it
// sends, remembers what the recent ones carried, and takes the peer's acknowledgements: the
// newest acknowledged state of each object becomes the baseline that the next update of that
// object is sent against, as what changed. Without a usable baseline an update goes whole.
//
// Nothing the peer says indexes memory: an acknowledgement is matched against the batches
// remembered, and memory is bounded (batches remembered, objects tracked).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/message.h"
#include "platform/net/stream_codec.h"

namespace network {

// The client keeps so many recent states of each object (stream_receiver.h); a baseline with
// this many or more states of its object sent after it may be gone there.
constexpr uint32_t kStreamKeptStates = 8;
// Objects whose stream a peer gets at once, at most: what a room can hold.
constexpr size_t kStreamMostObjects = 1024;

// The decoded state updates of one round, by the bytes they came in: a fan-out's message is
// decoded once for all the peers it goes to. The bytes must outlive the round.
class DecodedStates {
 public:
  // None when the bytes are not a state update.
  const wire::StateEvent* Get(std::string_view bytes);
  void Clear() { decoded_.clear(); }

 private:
  std::unordered_map<const char*, std::optional<wire::StateEvent>> decoded_;
};

class StreamBaselines {
 public:
  // Takes the state updates out of `unreliable` (the rest stay, in order) and returns the
  // stream batches that carry them, each within one datagram.
  std::vector<std::string> Carry(std::vector<std::string_view>& unreliable, DecodedStates& decoded);
  // True when the packet is an acknowledgement, which is then taken; `refused` says why one
  // was not used (garbage, a batch never sent).
  bool TakeAck(std::string_view packet, std::string& refused);
  bool Acknowledge(const wire::StreamAck& ack, std::string& refused);

 private:
  static constexpr size_t kRemembered = 128;  // batches; about a second at a full room's rate

  struct Carried {
    uint64_t object;   // Object::serial
    uint32_t ordinal;  // of the object's updates sent
    wire::StateEvent update;
  };
  struct Sent {
    uint32_t sequence = 0;  // 0: none
    bool acknowledged = false;
    std::vector<Carried> carried;
  };
  struct Object {
    uint64_t serial = 0;  // tells a tracked object from one tracked earlier under its id
    uint32_t sent = 0;    // updates sent
    uint32_t lastBatch = 0;
    bool hasBase = false;
    uint32_t baseSequence = 0;
    uint32_t baseOrdinal = 0;
    wire::StateEvent base;
  };
  class BatchBuilder;

  Object& Track(int viewId);
  std::string Entry(const wire::StateEvent& update, const Object& object, uint32_t sequence) const;
  Sent& Begin(uint32_t sequence);

  uint32_t next_ = 1;  // the next batch's sequence
  uint64_t serials_ = 0;
  std::array<Sent, kRemembered> sent_;
  std::unordered_map<int, Object> objects_;
};

}  // namespace network
