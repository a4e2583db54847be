#include "platform/net/stream_baselines.h"

#include <algorithm>

#include "platform/net/batch.h"
#include "platform/net/codec.h"
#include "platform/net/enet_common.h"

namespace network {

const wire::StateEvent* DecodedStates::Get(std::string_view bytes) {
  if (bytes.size() < 2 || static_cast<wire::Type>(bytes[1]) != wire::Type::StateEvent) return nullptr;
  auto [it, added] = decoded_.try_emplace(bytes.data());
  if (added)
    if (auto d = wire::Decode(bytes); d && std::holds_alternative<wire::StateEvent>(*d.message))
      it->second = std::get<wire::StateEvent>(std::move(*d.message));
  return it->second ? &*it->second : nullptr;
}

std::vector<std::string> StreamBaselines::Carry(std::vector<std::string_view>& unreliable, DecodedStates& decoded) {
  const size_t header = wire::StreamBatchHeader(0).size();
  std::vector<std::string> batches;
  std::vector<std::string_view> rest;
  std::string batch;
  Sent* sent = nullptr;
  uint32_t sequence = 0;
  auto begin = [&] {
    if (batch.size() > header) batches.push_back(std::move(batch));
    sequence = next_++;
    if (next_ == 0) next_ = 1;  // 0 names no batch
    sent = &Begin(sequence);
    batch = wire::StreamBatchHeader(static_cast<uint16_t>(sequence));
  };
  for (std::string_view message : unreliable) {
    const wire::StateEvent* update = decoded.Get(message);
    if (!update) {
      rest.push_back(message);
      continue;
    }
    Object& object = Track(update->viewId);
    // One update of an object a batch: a batch and an object name a baseline.
    if (!sent || object.lastBatch == sequence) begin();
    std::string entry = Entry(*update, object, sequence);
    if (wire::FramedSize(batch.size() + entry.size()) > enet::kDatagramBatchBytes &&
        batch.size() > header) {
      begin();
      entry = Entry(*update, object, sequence);
    }
    if (entry.empty()) {  // beyond the codec's bounds: it goes as it came
      rest.push_back(message);
      continue;
    }
    batch += entry;
    sent->carried.push_back({object.serial, object.sent++, *update});
    object.lastBatch = sequence;
  }
  if (batch.size() > header) batches.push_back(std::move(batch));
  unreliable = std::move(rest);
  return batches;
}

// Against the baseline when the client still has it, else whole.
std::string StreamBaselines::Entry(const wire::StateEvent& update, const Object& object, uint32_t sequence) const {
  if (object.hasBase) {
    uint32_t age = sequence - object.baseSequence;
    if (age >= 1 && age <= wire::kMostBaseAge && object.sent - object.baseOrdinal <= kStreamKeptStates)
      if (auto entry = wire::EncodeChangeEntry(update, object.base, static_cast<int>(age))) return *entry;
  }
  auto whole = wire::EncodeWholeEntry(update);
  return whole ? *whole : std::string();
}

StreamBaselines::Object& StreamBaselines::Track(int viewId) {
  if (auto it = objects_.find(viewId); it != objects_.end()) return it->second;
  if (objects_.size() >= kStreamMostObjects) {
    // The one not heard of longest: an object of a room the peer has left, most likely.
    auto oldest = std::min_element(objects_.begin(), objects_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastBatch < b.second.lastBatch; });
    objects_.erase(oldest);
  }
  Object& object = objects_[viewId];
  object.serial = ++serials_;
  return object;
}

StreamBaselines::Sent& StreamBaselines::Begin(uint32_t sequence) {
  Sent& sent = sent_[sequence % kRemembered];
  sent.sequence = sequence;
  sent.acknowledged = false;
  sent.carried.clear();
  return sent;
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
    Sent& sent = sent_[sequence % kRemembered];
    if (sent.sequence != sequence || sent.acknowledged) continue;  // forgotten, or taken before
    sent.acknowledged = true;
    for (const Carried& c : sent.carried) {
      auto it = objects_.find(c.update.viewId);
      if (it == objects_.end() || it->second.serial != c.object) continue;
      Object& object = it->second;
      if (object.hasBase && sequence <= object.baseSequence) continue;  // a newer one is the baseline
      object.hasBase = true;
      object.baseSequence = sequence;
      object.baseOrdinal = c.ordinal;
      object.base = c.update;
    }
  }
  return true;
}

}  // namespace network
