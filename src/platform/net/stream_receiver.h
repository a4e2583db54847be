#pragma once
// The client's side of the relay's downstream state stream (docs/protocol.md, "State stream on
// ENet"), kept by its ENet link: it rebuilds each update of a stream batch whole against the
// recent states it keeps of the object, so that what the link hands up is the same full state
// update as ever, and it acknowledges the batches whose updates it all rebuilt. An update whose
// baseline it no longer has is dropped (its batch is then not acknowledged, so the relay never
// takes it as a baseline); the relay sends a later one against a newer baseline, or whole.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/message.h"
#include "platform/net/stream_baselines.h"
#include "platform/net/stream_codec.h"

namespace network {

class StreamReceiver {
 public:
  // Acknowledgements leave only once a batch has come since the last, and at most this often:
  // in the datagram of what the client sends anyway, or alone when it sends nothing for a while.
  static constexpr double kAckInterval = 0.05;
  static constexpr double kLoneAckInterval = 0.2;

  // Appends the updates of the stream batch, rebuilt whole, to `out`; false (nothing
  // appended, the reason in `why`) when the batch is malformed.
  bool Receive(std::string_view message, std::vector<wire::StateEvent>& out, std::string& why);
  // The acknowledgement to send at `now`, when one is due `interval` after the last.
  std::optional<wire::StreamAck> AckDue(double now, double interval = kAckInterval);

 private:
  struct Kept {
    uint32_t sequence = 0;  // of the batch it came in; 0: none
    wire::StateEvent update;
  };
  struct Object {
    std::array<Kept, kStreamKeptStates> kept;
    uint32_t lastBatch = 0;
  };

  uint32_t Expand(uint16_t sequence) const;
  const wire::StateEvent* Base(int viewId, uint32_t sequence) const;
  void Keep(const wire::StateEvent& update, uint32_t sequence);
  void MarkWhole(uint32_t sequence);

  uint32_t latest_ = 0;    // the newest batch seen
  wire::StreamAck whole_;  // the batches rebuilt whole
  bool unacknowledged_ = false;
  double lastAck_ = -1e300;
  std::unordered_map<int, Object> objects_;
};

}  // namespace network
