#include "relay/hostile_peer.h"

#include <chrono>
#include <thread>

#include "platform/net/codec.h"
#include "platform/net/enet_link.h"

namespace relay_test {

HostilePeer::HostilePeer(uint16_t port) : link_(network::OpenEnetLink({"127.0.0.1", port})) {}

void HostilePeer::Send(const network::wire::Message& message) {
  SendRaw(*network::wire::Encode(message),
          network::wire::IsReliable(message) ? network::Delivery::Reliable : network::Delivery::Unreliable);
}

void HostilePeer::SendRaw(std::string bytes, network::Delivery delivery) {
  if (!link_) return;
  link_->Send(std::move(bytes), delivery);
  link_->Flush();
}

void HostilePeer::SendMany(const network::wire::Message& message, int count) {
  if (!link_) return;
  std::string bytes = *network::wire::Encode(message);
  auto delivery = network::wire::IsReliable(message) ? network::Delivery::Reliable : network::Delivery::Unreliable;
  for (int i = 0; i < count; ++i) link_->Send(bytes, delivery);
  link_->Flush();
}

bool HostilePeer::Open() const { return link_ && link_->Status() == network::LinkStatus::Up; }

bool HostilePeer::Pump() {
  if (!link_) return false;
  while (auto bytes = link_->Receive()) {
    auto decoded = network::wire::Decode(*bytes);
    if (!decoded) continue;
    if (auto joined = std::get_if<network::wire::Joined>(&*decoded.message)) actor_ = joined->localActor;
    received.push_back(std::move(*decoded.message));
  }
  return Open();
}

bool HostilePeer::PumpUntil(const std::function<bool()>& condition, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool HostilePeer::Greet(const std::string& appId, double seconds) {
  Send(network::wire::Hello{appId, "1", "hostile"});
  return WaitFor<network::wire::Welcome>(seconds);
}

bool HostilePeer::Join(const std::string& appId, const std::string& room, double seconds) {
  if (!Greet(appId, seconds)) return false;
  Send(network::wire::JoinOrCreate{room, {20, true}});
  return WaitFor<network::wire::Joined>(seconds);
}

}  // namespace relay_test
