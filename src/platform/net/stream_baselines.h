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
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/message.h"
#include "platform/net/stream_codec.h"

namespace network {

// The client keeps so many recent states of each object (stream_receiver.h); a baseline with
// this many or more states of its object sent after it may be gone there.
constexpr uint32_t kStreamKeptStates = 8;
// Objects whose stream a peer gets at once, at most: what a room can hold.
constexpr size_t kStreamMostObjects = 1024;

// A state update decoded once where it enters the relay, shared by every network thread whose
// peers it goes to; `serial` names it among every update the process decodes.
struct DecodedState {
  uint64_t serial = 0;
  wire::StateEvent event;
};
// Null when the bytes are not a state update.
std::shared_ptr<const DecodedState> DecodeState(std::string_view bytes);

// The state updates of one round, decoded once however many peers they go to (or handed over
// decoded), and the entry bodies made of them: peers that acknowledged the same baseline share
// one body. The bytes must outlive the round. Its storage serves round after round: a round
// carries thousands of updates, and would otherwise allocate for each.
class DecodedStates {
 public:
  struct Update {
    uint64_t serial;                // DecodedState::serial
    const wire::StateEvent* event;  // valid until Clear
    size_t index = 0;               // among the round's messages
  };
  // The bytes are the update `state`, decoded already; it must stay until Clear.
  void Share(std::string_view bytes, const DecodedState& state);
  // Null when the bytes are not a state update; else valid until Clear.
  const Update* Get(std::string_view bytes);
  // The entry body of the update against the baseline (decoded as `baseSerial`; null: whole);
  // null when it cannot be encoded. Valid until the next call.
  const std::string* Body(const Update& update, const wire::StateEvent* base, uint64_t baseSerial);
  void Clear();

 private:
  struct Decoded {
    const char* bytes = nullptr;
    bool isUpdate = false;
    Update update;
    DecodedState own;                                                     // when this thread decoded it
    std::vector<std::pair<uint64_t, std::optional<std::string>>> bodies;  // by baseline serial; 0: whole
  };
  // The entry of the bytes, and true when it is new (then to be filled in).
  std::pair<Decoded*, bool> Find(const char* bytes);
  size_t& Slot(const char* bytes);  // its place in slots_, found or free

  std::deque<Decoded> decoded_;  // the round's first used_; a deque, so that an Update stays put
  size_t used_ = 0;
  std::vector<size_t> slots_;  // by the bytes' address, open addressing: 1 + index in decoded_; 0 free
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

  // An update of an object in a batch: its place among the object's updates sent.
  struct Carried {
    int viewId;
    uint64_t object;  // Object::serial
    uint32_t ordinal;
  };
  // One of the last kStreamKeptStates updates of an object sent: only these can be
  // baselines. Copies, so that nothing outlives its round but what the peer needs.
  struct Kept {
    uint32_t ordinal = UINT32_MAX;
    uint32_t sequence = 0;  // of its batch
    uint64_t serial = 0;    // DecodedStates::Update::serial
    wire::StateEvent update;
  };
  struct Object {
    uint64_t serial = 0;  // tells a tracked object from one tracked earlier under its id
    uint32_t sent = 0;    // updates sent
    uint32_t lastBatch = 0;
    bool hasBase = false;
    uint32_t baseOrdinal = 0;                  // the newest acknowledged
    std::array<Kept, kStreamKeptStates> kept;  // by ordinal modulo its size
    // The baseline when the client still keeps it, else null.
    const Kept* Base() const;
  };
  struct Entry {
    std::string head;
    const std::string* body = nullptr;  // null: the update cannot be encoded
    size_t size() const { return head.size() + (body ? body->size() : 0); }
  };

  Object* Find(int viewId);
  Object& Track(int viewId);
  Entry EntryFor(const DecodedStates::Update& update, const Object& object, uint32_t sequence,
                 DecodedStates& decoded) const;
  std::vector<Carried>& Begin(uint32_t sequence);

  uint32_t next_ = 1;  // the next batch's sequence
  uint64_t serials_ = 0;
  // By sequence modulo kRemembered: the sequence of a batch not yet acknowledged (0: none),
  // apart from what it carried, so that an acknowledgement looks through a few cache lines.
  std::array<uint32_t, kRemembered> unacknowledged_{};
  std::array<std::vector<Carried>, kRemembered> carried_;
  // Sorted by id, and the objects in that order: a peer's objects are a room's, a handful
  // looked up for every update.
  std::vector<int> ids_;
  std::vector<Object> objects_;
};

}  // namespace network
