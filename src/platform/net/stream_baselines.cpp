#include "platform/net/stream_baselines.h"

#include <algorithm>
#include <atomic>

#include "platform/net/batch.h"
#include "platform/net/codec.h"
#include "platform/net/enet_common.h"

namespace network {

size_t& DecodedStates::Slot(const char* bytes) {
  size_t mask = slots_.size() - 1;
  size_t at = static_cast<size_t>((reinterpret_cast<uintptr_t>(bytes) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  while (slots_[at] != 0 && decoded_[slots_[at] - 1].bytes != bytes) at = (at + 1) & mask;
  return slots_[at];
}

namespace {

// Shared by the room service's thread and the network threads: a baseline's serial must name
// one update whichever thread decoded it.
std::atomic<uint64_t> stateSerials{0};

bool DecodeInto(std::string_view bytes, DecodedState& out) {
  if (bytes.size() < 2 || static_cast<wire::Type>(bytes[1]) != wire::Type::StateEvent) return false;
  auto m = wire::Decode(bytes);
  if (!m || !std::holds_alternative<wire::StateEvent>(*m.message)) return false;
  out.serial = ++stateSerials;
  out.event = std::get<wire::StateEvent>(std::move(*m.message));
  return true;
}

}  // namespace

std::shared_ptr<const DecodedState> DecodeState(std::string_view bytes) {
  auto state = std::make_shared<DecodedState>();
  return DecodeInto(bytes, *state) ? state : nullptr;
}

std::pair<DecodedStates::Decoded*, bool> DecodedStates::Find(const char* bytes) {
  if (slots_.size() < 2 * (used_ + 1)) {  // at most half full
    slots_.assign(std::max<size_t>(64, 2 * slots_.size()), 0);
    for (size_t i = 0; i < used_; ++i) Slot(decoded_[i].bytes) = i + 1;
  }
  size_t& slot = Slot(bytes);
  if (slot != 0) return {&decoded_[slot - 1], false};
  if (used_ == decoded_.size()) decoded_.emplace_back();
  Decoded& d = decoded_[used_];
  d.bytes = bytes;
  d.bodies.clear();
  d.isUpdate = false;
  d.update.index = used_;
  slot = ++used_;
  return {&d, true};
}

void DecodedStates::Share(std::string_view bytes, const DecodedState& state) {
  auto [d, added] = Find(bytes.data());
  if (!added) return;
  d->isUpdate = true;
  d->update.serial = state.serial;
  d->update.event = &state.event;
}

const DecodedStates::Update* DecodedStates::Get(std::string_view bytes) {
  if (bytes.size() < 2 || static_cast<wire::Type>(bytes[1]) != wire::Type::StateEvent) return nullptr;
  auto [d, added] = Find(bytes.data());
  if (added && DecodeInto(bytes, d->own)) {
    d->isUpdate = true;
    d->update.serial = d->own.serial;
    d->update.event = &d->own.event;
  }
  return d->isUpdate ? &d->update : nullptr;
}

const std::string* DecodedStates::Body(const Update& update, const wire::StateEvent* base, uint64_t baseSerial) {
  auto& bodies = decoded_[update.index].bodies;
  uint64_t key = base ? baseSerial : 0;
  auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& b) { return b.first == key; });
  if (it == bodies.end())
    it = bodies.insert(bodies.end(), {key, base ? wire::EncodeChangeBody(*update.event, *base)
                                                : wire::EncodeWholeBody(*update.event)});
  return it->second ? &*it->second : nullptr;
}

void DecodedStates::Clear() {
  used_ = 0;
  std::fill(slots_.begin(), slots_.end(), 0);
}

std::vector<std::string> StreamBaselines::Carry(std::vector<std::string_view>& unreliable, DecodedStates& decoded) {
  const size_t header = wire::StreamBatchHeader(0).size();
  std::vector<std::string> batches;
  size_t staying = 0;  // what is not a state update stays in `unreliable`, moved to its front
  std::string batch;
  std::vector<Carried>* sent = nullptr;
  uint32_t sequence = 0;
  auto begin = [&] {
    if (batch.size() > header) batches.push_back(std::move(batch));
    sequence = next_++;
    if (next_ == 0) next_ = 1;  // 0 names no batch
    sent = &Begin(sequence);
    batch = wire::StreamBatchHeader(static_cast<uint16_t>(sequence));
  };
  for (std::string_view message : unreliable) {
    const DecodedStates::Update* update = decoded.Get(message);
    if (!update) {
      unreliable[staying++] = message;
      continue;
    }
    Object& object = Track(update->event->viewId);
    // One update of an object a batch: a batch and an object name a baseline.
    if (!sent || object.lastBatch == sequence) begin();
    Entry entry = EntryFor(*update, object, sequence, decoded);
    if (wire::FramedSize(batch.size() + entry.size()) > enet::kDatagramBatchBytes && batch.size() > header) {
      begin();
      entry = EntryFor(*update, object, sequence, decoded);
    }
    if (!entry.body) {  // beyond the codec's bounds: it goes as it came
      unreliable[staying++] = message;
      continue;
    }
    batch += entry.head;
    batch += *entry.body;
    Kept& kept = object.kept[object.sent % kStreamKeptStates];
    kept.ordinal = object.sent;
    kept.sequence = sequence;
    kept.serial = update->serial;
    kept.update = *update->event;  // into the capacity it had
    sent->push_back({update->event->viewId, object.serial, object.sent++});
    object.lastBatch = sequence;
  }
  if (batch.size() > header) batches.push_back(std::move(batch));
  unreliable.resize(staying);
  return batches;
}

const StreamBaselines::Kept* StreamBaselines::Object::Base() const {
  if (!hasBase || sent - baseOrdinal > kStreamKeptStates) return nullptr;
  const Kept& k = kept[baseOrdinal % kStreamKeptStates];
  return k.ordinal == baseOrdinal ? &k : nullptr;
}

// Against the baseline when the client still has it, else whole.
StreamBaselines::Entry StreamBaselines::EntryFor(const DecodedStates::Update& update, const Object& object,
                                                 uint32_t sequence, DecodedStates& decoded) const {
  int viewId = update.event->viewId;
  if (const Kept* base = object.Base()) {
    uint32_t age = sequence - base->sequence;
    if (age >= 1 && age <= wire::kMostBaseAge)
      if (const std::string* body = decoded.Body(update, &base->update, base->serial))
        return {wire::StreamEntryHead(viewId, static_cast<int>(age)), body};
  }
  return {wire::StreamEntryHead(viewId, 0), decoded.Body(update, nullptr, 0)};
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

std::vector<StreamBaselines::Carried>& StreamBaselines::Begin(uint32_t sequence) {
  unacknowledged_[sequence % kRemembered] = sequence;
  std::vector<Carried>& carried = carried_[sequence % kRemembered];
  carried.clear();
  return carried;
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
    for (const Carried& c : carried_[slot]) {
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
