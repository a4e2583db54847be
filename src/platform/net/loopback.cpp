/*
 * Runs a room service inside the client: Send hands it a message within the call, its answers come
 * back through the Host overrides into inbound_, and Receive takes them out in order.
 */
#include "platform/net/loopback.h"

#include "platform/engine/log.h"

namespace network {

LoopbackTransport::LoopbackTransport(std::function<double()> clock) : clock_(std::move(clock)) {
  // Offline: any application id, no user limit, no time-out and no budget (the client is its
  // own host).
  RoomService::Config config;
  config.peerTimeout = 1e300;
  config.fairUse = FairUse::Unlimited();
  service_ = std::make_unique<RoomService>(config, static_cast<RoomService::Host&>(*this));
  service_->OnConnect(kPeer, clock_());
}

LoopbackTransport::~LoopbackTransport() = default;

void LoopbackTransport::Send(std::string bytes, Delivery) {
  if (closed_ || serviceClosed_) return;
  service_->OnReceive(kPeer, bytes, clock_());
}

std::optional<std::string> LoopbackTransport::Receive() {
  if (closed_ || inbound_.empty()) return std::nullopt;
  std::string next = std::move(inbound_.front());
  inbound_.pop_front();
  return next;
}

LinkStatus LoopbackTransport::Status() const {
  // Answers queued before the service closed the link can still be read, so it counts as up until
  // the last is taken.
  return serviceClosed_ && inbound_.empty() ? LinkStatus::Closed : LinkStatus::Up;
}

void LoopbackTransport::Close() {
  // Disconnecting comes first, so that whatever the service queues meanwhile is cleared below; a
  // second Close skips it.
  if (!closed_ && !serviceClosed_) service_->OnDisconnect(kPeer, clock_());
  closed_ = true;
  inbound_.clear();
}

void LoopbackTransport::Send(PeerId, std::string bytes, Delivery) { inbound_.push_back(std::move(bytes)); }
void LoopbackTransport::Close(PeerId) { serviceClosed_ = true; }
void LoopbackTransport::Log(const std::string& line) { engine::LogWarning("offline room: ", line); }

}  // namespace network
