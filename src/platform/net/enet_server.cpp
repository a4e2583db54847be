#include "platform/net/enet_server.h"

#include <enet/enet.h>

#include <algorithm>
#include <stdexcept>

#include "platform/net/codec.h"
#include "platform/net/enet_common.h"

namespace network {
namespace {

constexpr size_t kMostPeers = ENET_PROTOCOL_MAXIMUM_PEER_ID;
// Peer slots beyond the user limit, so that the peers over it still hear why they are refused.
constexpr size_t kSpareSlots = 32;
constexpr int kMaxEventsPerPoll = 4096;  // then the time-outs run, even under a flood

std::string AddressText(const ENetAddress& address) {
  char ip[64] = "?";
  enet_address_get_host_ip(&address, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(address.port);
}

// Text a client chose, fit for one line of the operator's log.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  return out;
}

PeerId IdOf(const ENetPeer* peer) { return reinterpret_cast<uintptr_t>(peer->data); }

}  // namespace

EnetServer::EnetServer(Config config, Clock clock, LogSink log) : clock_(std::move(clock)), log_(std::move(log)) {
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, config.bindAddress.c_str()) != 0)
    throw std::invalid_argument("not an IPv4 address: " + config.bindAddress);
  address.port = config.port;
  if (!enet::InitialiseEnet()) throw std::runtime_error("ENet did not start");
  size_t users = static_cast<size_t>(std::max(0, config.service.maxUsers));
  size_t slots = users == 0 ? kMostPeers : std::min(kMostPeers, users + kSpareSlots);
  host_ = enet_host_create(&address, slots, enet::kChannelCount, 0, 0);
  if (!host_) throw std::runtime_error("cannot bind UDP " + config.bindAddress + ":" + std::to_string(config.port));
  host_->maximumPacketSize = wire::kMaxMessageBytes;
  ENetAddress bound{};
  enet_socket_get_address(host_->socket, &bound);
  port_ = bound.port;
  RoomService::Host& self = *this;  // the base is private: converted here, inside the class
  service_ = std::make_unique<RoomService>(std::move(config.service), self);
}

EnetServer::~EnetServer() {
  for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, enet::kClosedByService);
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

void EnetServer::Poll(int waitMs) {
  ENetEvent event;
  for (int n = 0; n < kMaxEventsPerPoll; ++n) {
    int got = enet_host_service(host_, &event, n == 0 ? static_cast<enet_uint32>(std::max(0, waitMs)) : 0);
    if (got < 0) log_("ENet service failed");
    if (got <= 0) break;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer, event.data); break;
      case ENET_EVENT_TYPE_RECEIVE:
        OnReceive(event.peer, {reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength});
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  service_->Advance(clock_());
  enet_host_flush(host_);
}

void EnetServer::OnConnect(ENetPeer* peer, uint32_t word) {
  std::string from = AddressText(peer->address);
  if (word != enet::kConnectWord || peer->channelCount < enet::kChannelCount) {
    log_("turned away " + from + ": not this protocol");
    peer->data = nullptr;
    enet_peer_disconnect_now(peer, enet::kClosedByService);
    return;
  }
  PeerId id = nextPeer_++;
  peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
  enet_peer_timeout(peer, 0, enet::kLinkTimeoutMs, enet::kLinkTimeoutMs);
  peers_[id] = peer;
  log_("connect: peer " + std::to_string(id) + " from " + from);
  service_->OnConnect(id, clock_());
}

void EnetServer::OnReceive(ENetPeer* peer, std::string_view bytes) {
  if (PeerId id = IdOf(peer); peers_.count(id)) service_->OnReceive(id, bytes, clock_());
}

void EnetServer::OnDisconnect(ENetPeer* peer) {
  PeerId id = IdOf(peer);
  peer->data = nullptr;
  if (!peers_.erase(id)) return;
  std::string room;
  if (auto it = roomOf_.find(id); it != roomOf_.end()) {
    room = ", left room \"" + it->second + "\"";
    roomOf_.erase(it);
  }
  log_("disconnect: peer " + std::to_string(id) + room);
  service_->OnDisconnect(id, clock_());
}

void EnetServer::Send(PeerId id, std::string bytes, Delivery delivery) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  LogOutgoing(id, bytes);
  enet::PutPacket(it->second, bytes, delivery);
}

void EnetServer::Close(PeerId id) {
  // After what was queued for it; the disconnect event then forgets the peer.
  if (auto it = peers_.find(id); it != peers_.end()) enet_peer_disconnect_later(it->second, enet::kClosedByService);
}

void EnetServer::Log(const std::string& line) { log_(line); }

// Joins, leaves and refusals are read off what the service answers, so the room logic
// needs no hooks for the operator's log. Only those few types are decoded.
void EnetServer::LogOutgoing(PeerId id, const std::string& bytes) {
  if (bytes.size() < 2) return;
  auto type = static_cast<wire::Type>(bytes[1]);
  if (type != wire::Type::Joined && type != wire::Type::LeftRoom && type != wire::Type::Refused &&
      type != wire::Type::Disconnected)
    return;
  auto decoded = wire::Decode(bytes);
  if (!decoded) return;
  std::string peer = "peer " + std::to_string(id);
  if (auto joined = std::get_if<wire::Joined>(&*decoded.message)) {
    roomOf_[id] = Printable(joined->roomName);
    log_("join: " + peer + " joined room \"" + roomOf_[id] + "\" as actor " + std::to_string(joined->localActor));
  } else if (std::holds_alternative<wire::LeftRoom>(*decoded.message)) {
    log_("leave: " + peer + " left room \"" + roomOf_[id] + "\"");
    roomOf_.erase(id);
  } else if (auto refused = std::get_if<wire::Refused>(&*decoded.message)) {
    log_("refused: " + peer + ": " + refused->reason);
  } else if (auto dropped = std::get_if<wire::Disconnected>(&*decoded.message)) {
    log_("dropped: " + peer + ": " + DisconnectCauseName(dropped->cause));
  }
}

}  // namespace network
