/*
 * Decodes a stream batch against object states stored from earlier batches, then stores the
 * rebuilt states as baselines for later ones. Batches are told apart by a 32-bit sequence widened
 * from the 16 bits on the wire, with 0 reserved for "none". Receive also records which batches
 * were rebuilt in full, and AckDue hands that record out at a limited rate.
 */
#include "platform/net/stream_receiver.h"

#include <algorithm>

namespace network {

bool StreamReceiver::Receive(std::string_view message, std::vector<wire::StateEvent>& out, std::string& why) {
  if (!wire::IsStreamBatch(message) || message.size() < 4) return why = "not a stream batch", false;
  uint32_t sequence =
      Expand(static_cast<uint16_t>(static_cast<uint8_t>(message[2]) | static_cast<uint8_t>(message[3]) << 8));
  if (sequence == 0) return why = "stream batch before the first", false;
  auto batch = wire::DecodeStreamBatch(
      message,
      [&](int viewId, int age) {
        // An age reaching batch 0 or beyond finds nothing; otherwise the subtraction could give 0,
        // which marks an empty slot, or wrap around.
        return age < static_cast<int64_t>(sequence) ? Base(viewId, sequence - age) : nullptr;
      },
      &why);
  if (!batch) return false;
  latest_ = std::max(latest_, sequence);
  bool whole = true;
  for (auto& u : batch->updates) {
    if (!u.update) {
      whole = false;
      continue;
    }
    // The state is stored before the next line moves it out.
    Keep(*u.update, sequence);
    out.push_back(std::move(*u.update));
  }
  if (whole) MarkWhole(sequence);
  return true;
}

std::optional<wire::StreamAck> StreamReceiver::AckDue(double now, double interval) {
  if (!unacknowledged_ || now - lastAck_ < interval) return std::nullopt;
  lastAck_ = now;
  unacknowledged_ = false;
  return whole_;
}

// The batch's full sequence from its low 16 bits: the one nearest the newest seen.
uint32_t StreamReceiver::Expand(uint16_t low) const {
  if (latest_ == 0) return low;
  // The signed 16-bit difference carries across a wrap: with latest_ at 65540 (low bits 4), a low
  // of 65535 gives step -5, so 65535, and a low of 6 gives 65542.
  auto step = static_cast<int16_t>(static_cast<uint16_t>(low - static_cast<uint16_t>(latest_)));
  int64_t sequence = static_cast<int64_t>(latest_) + step;
  return sequence > 0 && sequence <= UINT32_MAX ? static_cast<uint32_t>(sequence) : 0;
}

const wire::StateEvent* StreamReceiver::Base(int viewId, uint32_t sequence) const {
  auto it = objects_.find(viewId);
  if (it == objects_.end()) return nullptr;
  for (const Kept& k : it->second.kept)
    if (k.sequence == sequence) return &k.update;
  return nullptr;
}

// Of an object's states, the newest batches' stay: the relay never names an older baseline
// than those (see kStreamKeptStates).
void StreamReceiver::Keep(const wire::StateEvent& update, uint32_t sequence) {
  auto it = objects_.find(update.viewId);
  if (it == objects_.end()) {
    if (objects_.size() >= kStreamMostObjects)
      objects_.erase(std::min_element(objects_.begin(), objects_.end(), [](const auto& a, const auto& b) {
        return a.second.lastBatch < b.second.lastBatch;
      }));
    it = objects_.try_emplace(update.viewId).first;
  }
  Object& object = it->second;
  object.lastBatch = std::max(object.lastBatch, sequence);
  auto slot =
      std::find_if(object.kept.begin(), object.kept.end(), [&](const Kept& k) { return k.sequence == sequence; });
  // Empty slots hold sequence 0, so they are filled before the oldest state is replaced.
  if (slot == object.kept.end())
    slot = std::min_element(object.kept.begin(), object.kept.end(),
                            [](const Kept& a, const Kept& b) { return a.sequence < b.sequence; });
  if (slot->sequence > sequence) return;  // older than every state kept
  *slot = {sequence, update};
}

void StreamReceiver::MarkWhole(uint32_t sequence) {
  uint32_t newest = whole_.newest;
  if (newest == 0 || sequence > newest) {
    uint64_t shift = newest == 0 ? 64 : sequence - newest;
    // The old newest becomes a bit itself: going from 10 to 12 shifts by 2 and sets bit 1, which
    // stands for batch 10, while bit 0 (batch 11) stays clear until that batch comes.
    uint64_t earlier = shift >= 64 ? 0 : (uint64_t{whole_.earlier} << shift) | (uint64_t{1} << (shift - 1));
    whole_ = {sequence, static_cast<uint32_t>(earlier)};
  } else if (sequence < newest && newest - sequence <= 32) {
    whole_.earlier |= uint32_t{1} << (newest - sequence - 1);
  }
  unacknowledged_ = true;
}

}  // namespace network
