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
#include <atomic>
#include <cstdint>
#include <memory>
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
  DecodedState() = default;
  ~DecodedState() { ForgetBodies(); }
  DecodedState(const DecodedState&) = delete;
  DecodedState& operator=(const DecodedState&) = delete;

  // Its entry body against the baseline (decoded as `baseSerial`; null: whole); null when it
  // cannot be encoded. Made once, by whichever network thread needs it first, and then shared
  // by all of them: peers that acknowledged the same baseline get the same body. Valid while
  // the state lives; safe to call from several threads at once.
  const std::string* Body(const wire::StateEvent* base, uint64_t baseSerial) const;
  // Only while no other thread can reach it (it is being decoded into again).
  void ForgetBodies();

  uint64_t serial = 0;
  wire::StateEvent event;

 private:
  struct MadeBody {
    uint64_t base;  // 0: whole
    bool encoded;
    std::string body;
    const MadeBody* next;
  };
  // Added to at the front, never changed or removed while the state is shared; a race between
  // two threads at most makes one body twice.
  mutable std::atomic<const MadeBody*> bodies_{nullptr};
};
// Null when the bytes are not a state update.
std::shared_ptr<const DecodedState> DecodeState(std::string_view bytes);

// A message held for a peer's flush, with its state update when the server decoded it (it
// then stays until the flush).
struct HeldMessage {
  std::string_view bytes;
  const DecodedState* state = nullptr;
};

// The stream batches a flush makes, one after another in one buffer that serves round after
// round: a peer gets a batch or two every round, and would otherwise allocate for each.
class StreamBatches {
 public:
  size_t Count() const { return ends_.size(); }
  std::string_view operator[](size_t i) const {
    size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }
  void Clear() {
    bytes_.clear();
    ends_.clear();
  }

 private:
  friend class StreamBaselines;
  std::string bytes_;
  std::vector<size_t> ends_;
};

class StreamBaselines {
 public:
  // Takes the state updates out of `unreliable` (the rest stay, in order; an update the
  // server did not decode is decoded here) and adds the stream batches that carry them, each
  // within one datagram, to `batches`.
  void Carry(std::vector<HeldMessage>& unreliable, StreamBatches& batches);
  // True when the packet is an acknowledgement, which is then taken; `refused` says why one
  // was not used (garbage, a batch never sent).
  bool TakeAck(std::string_view packet, std::string& refused);
  bool Acknowledge(const wire::StreamAck& ack, std::string& refused);

 private:
  static constexpr size_t kRemembered = 128;  // batches; about a second at a full room's rate

  // An update of an object in a batch: its place among the object's updates sent.
  struct Carried {
    uint64_t object;  // Object::serial
    int viewId;
    uint32_t ordinal;
  };
  // A remembered batch's updates: ring_[first, first + count), modulo its size.
  struct Span {
    uint64_t first = 0;
    uint32_t count = 0;
  };
  // One of the last kStreamKeptStates updates of an object sent: only these can be
  // baselines. Copies, so that nothing outlives its round but what the peer needs.
  struct Kept {
    uint32_t ordinal = UINT32_MAX;
    uint32_t sequence = 0;  // of its batch
    uint64_t serial = 0;    // DecodedState::serial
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
  Entry EntryFor(const DecodedState& update, const Object& object, uint32_t sequence) const;
  void Begin(uint32_t sequence);
  void Record(uint32_t sequence, const Carried& carried);
  const Carried& At(uint64_t entry) const { return ring_[entry & (ring_.size() - 1)]; }

  uint32_t next_ = 1;  // the next batch's sequence
  uint64_t serials_ = 0;
  // By sequence modulo kRemembered: the sequence of a batch not yet acknowledged (0: none),
  // apart from what it carried, so that an acknowledgement looks through a few cache lines.
  std::array<uint32_t, kRemembered> unacknowledged_{};
  std::array<Span, kRemembered> spans_{};
  // What the remembered batches carried, one after another: a ring that grows as far as they
  // need (a power of two in size), so that a peer's stream allocates a few times rather than
  // once for each batch it remembers.
  std::vector<Carried> ring_;
  uint64_t written_ = 0;  // entries ever put in the ring
  // Sorted by id, and the objects in that order: a peer's objects are a room's, a handful
  // looked up for every update.
  std::vector<int> ids_;
  std::vector<Object> objects_;
};

}  // namespace network
