#include "platform/net/stream_baselines.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/net/batch.h"
#include "platform/net/codec.h"
#include "platform/net/enet_common.h"

namespace network {

namespace {

// Shared by the room service's thread and the network threads: a baseline's serial must name
// one update whichever thread decoded it.
std::atomic<uint64_t> stateSerials{0};

bool DecodeInto(std::string_view bytes, DecodedState& out) {
  if (bytes.size() < 2 || static_cast<wire::Type>(bytes[1]) != wire::Type::StateEvent) return false;
  auto m = wire::Decode(bytes);
  if (!m || !std::holds_alternative<wire::StateEvent>(*m.message)) return false;
  out.ForgetBodies();
  out.serial = ++stateSerials;
  out.event = std::get<wire::StateEvent>(std::move(*m.message));
  return true;
}

}  // namespace

std::shared_ptr<const DecodedState> DecodeState(std::string_view bytes) {
  auto state = std::make_shared<DecodedState>();
  return DecodeInto(bytes, *state) ? state : nullptr;
}

const std::string* DecodedState::Body(const wire::StateEvent* base, uint64_t baseSerial) const {
  uint64_t key = base ? baseSerial : 0;
  const MadeBody* first = bodies_.load(std::memory_order_acquire);
  for (const MadeBody* m = first; m; m = m->next)
    if (m->base == key) return m->encoded ? &m->body : nullptr;
  auto body = base ? wire::EncodeChangeBody(event, *base) : wire::EncodeWholeBody(event);
  auto* made = new MadeBody{key, body.has_value(), body ? std::move(*body) : std::string(), first};
  while (!bodies_.compare_exchange_weak(made->next, made, std::memory_order_release, std::memory_order_acquire)) {
  }
  return made->encoded ? &made->body : nullptr;
}

void DecodedState::ForgetBodies() {
  for (const MadeBody* m = bodies_.exchange(nullptr); m;) delete std::exchange(m, m->next);
}

void StreamBaselines::Carry(std::vector<HeldMessage>& unreliable, StreamBatches& batches) {
  const size_t header = wire::StreamBatchHeader(0).size();
  std::string& bytes = batches.bytes_;
  size_t start = bytes.size();  // of the batch being made
  size_t staying = 0;           // what is not a state update stays in `unreliable`, moved to its front
  bool begun = false;
  uint32_t sequence = 0;
  auto end = [&] {
    if (bytes.size() - start > header)
      batches.ends_.push_back(bytes.size());
    else
      bytes.resize(start);
  };
  auto begin = [&] {
    if (begun) end();
    start = bytes.size();
    sequence = next_++;
    if (next_ == 0) next_ = 1;  // 0 names no batch
    Begin(sequence);
    begun = true;
    bytes += wire::StreamBatchHeader(static_cast<uint16_t>(sequence));
  };
  DecodedState own;  // an update the server did not decode
  for (const HeldMessage& message : unreliable) {
    const DecodedState* update = message.state;
    if (!update && DecodeInto(message.bytes, own)) update = &own;
    if (!update) {
      unreliable[staying++] = message;
      continue;
    }
    Object& object = Track(update->event.viewId);
    // One update of an object a batch: a batch and an object name a baseline.
    if (!begun || object.lastBatch == sequence) begin();
    Entry entry = EntryFor(*update, object, sequence);
    size_t made = bytes.size() - start;
    if (wire::FramedSize(made + entry.size()) > enet::kDatagramBatchBytes && made > header) {
      begin();
      entry = EntryFor(*update, object, sequence);
    }
    if (!entry.body) {  // beyond the codec's bounds: it goes as it came
      unreliable[staying++] = message;
      continue;
    }
    bytes += entry.head;
    bytes += *entry.body;
    Kept& kept = object.kept[object.sent % kStreamKeptStates];
    kept.ordinal = object.sent;
    kept.sequence = sequence;
    kept.serial = update->serial;
    kept.update = update->event;  // into the capacity it had
    Record(sequence, {object.serial, update->event.viewId, object.sent++});
    object.lastBatch = sequence;
  }
  if (begun) end();
  unreliable.resize(staying);
}

const StreamBaselines::Kept* StreamBaselines::Object::Base() const {
  if (!hasBase || sent - baseOrdinal > kStreamKeptStates) return nullptr;
  const Kept& k = kept[baseOrdinal % kStreamKeptStates];
  return k.ordinal == baseOrdinal ? &k : nullptr;
}

// Against the baseline when the client still has it, else whole.
StreamBaselines::Entry StreamBaselines::EntryFor(const DecodedState& update, const Object& object,
                                                 uint32_t sequence) const {
  int viewId = update.event.viewId;
  if (const Kept* base = object.Base()) {
    uint32_t age = sequence - base->sequence;
    if (age >= 1 && age <= wire::kMostBaseAge)
      if (const std::string* body = update.Body(&base->update, base->serial))
        return {wire::StreamEntryHead(viewId, static_cast<int>(age)), body};
  }
  return {wire::StreamEntryHead(viewId, 0), update.Body(nullptr, 0)};
}

StreamBaselines::Object* StreamBaselines::Find(int viewId) {
  auto it = std::lower_bound(ids_.begin(), ids_.end(), viewId);
  return it != ids_.end() && *it == viewId ? &objects_[static_cast<size_t>(it - ids_.begin())] : nullptr;
}

StreamBaselines::Object& StreamBaselines::Track(int viewId) {
  if (Object* known = Find(viewId)) return *known;
  if (objects_.size() >= kStreamMostObjects) {
    // The one not heard of longest: an object of a room the peer has left, most likely.
    auto oldest = std::min_element(objects_.begin(), objects_.end(),
                                   [](const Object& a, const Object& b) { return a.lastBatch < b.lastBatch; });
    ids_.erase(ids_.begin() + (oldest - objects_.begin()));
    objects_.erase(oldest);
  }
  auto at = std::lower_bound(ids_.begin(), ids_.end(), viewId) - ids_.begin();
  ids_.insert(ids_.begin() + at, viewId);
  Object& object = *objects_.emplace(objects_.begin() + at);
  object.serial = ++serials_;
  return object;
}

void StreamBaselines::Begin(uint32_t sequence) {
  unacknowledged_[sequence % kRemembered] = sequence;
  spans_[sequence % kRemembered] = {written_, 0};
}

void StreamBaselines::Record(uint32_t sequence, const Carried& carried) {
  // The next slot holds the oldest batch still remembered: from its first entry on, the ring
  // keeps everything.
  uint64_t oldest = spans_[(sequence + 1) % kRemembered].first;
  if (written_ + 1 - oldest > ring_.size()) {
    // From the first, room for eight updates in every batch remembered: a stream settles
    // after a step or two.
    std::vector<Carried> grown(std::max<size_t>(1024, 2 * ring_.size()));
    for (uint64_t e = oldest; e < written_; ++e) grown[e & (grown.size() - 1)] = At(e);
    ring_.swap(grown);
  }
  ring_[written_++ & (ring_.size() - 1)] = carried;
  ++spans_[sequence % kRemembered].count;
}

bool StreamBaselines::TakeAck(std::string_view packet, std::string& refused) {
  // An acknowledgement travels alone in its packet: its length, then its bytes.
  constexpr size_t kAckBytes = 10;
  if (packet.size() != 1 + kAckBytes || static_cast<uint8_t>(packet[0]) != kAckBytes ||
      !wire::IsStreamAck(packet.substr(1)))
    return false;
  std::string error;
  auto ack = wire::DecodeStreamAck(packet.substr(1), &error);
  if (!ack)
    refused = "bad stream acknowledgement: " + error;
  else
    Acknowledge(*ack, refused);
  return true;
}

bool StreamBaselines::Acknowledge(const wire::StreamAck& ack, std::string& refused) {
  if (ack.newest == 0 || ack.newest >= next_) {
    refused = "acknowledges a stream batch never sent";
    return false;
  }
  for (uint32_t i = 0; i <= 32 && i < ack.newest; ++i) {
    if (i > 0 && !((ack.earlier >> (i - 1)) & 1)) continue;
    uint32_t sequence = ack.newest - i;
    size_t slot = sequence % kRemembered;
    if (unacknowledged_[slot] != sequence) continue;  // forgotten, or taken before
    unacknowledged_[slot] = 0;
    for (uint64_t e = spans_[slot].first; e < spans_[slot].first + spans_[slot].count; ++e) {
      const Carried& c = At(e);
      Object* object = Find(c.viewId);
      if (!object || object->serial != c.object) continue;
      if (object->hasBase && c.ordinal <= object->baseOrdinal) continue;  // a newer one is the baseline
      object->hasBase = true;
      object->baseOrdinal = c.ordinal;
    }
  }
  return true;
}

}  // namespace network
