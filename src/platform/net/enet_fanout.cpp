/*
 * Passes packets between the peers of a group, all on the thread that calls Poll, since nothing is
 * received or forwarded outside it. A peer's group is kept twice: in its ENet data pointer, which
 * tells where its packets go, and in groups_, which lists who gets them.
 */
#include "platform/net/enet_fanout.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/net/batch.h"
#include "platform/net/enet_common.h"

namespace network {
namespace {
constexpr int kMaxEventsPerPoll = 4096;
constexpr uintptr_t kNoGroup = 0;
}  // namespace

EnetFanout::EnetFanout(size_t slots) {
  if (!enet::InitialiseEnet()) throw std::runtime_error("ENet did not start");
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  host_ = enet_host_create(&address, std::clamp<size_t>(slots, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID), enet::kChannelCount,
                           0, 0);
  if (!host_) throw std::runtime_error("cannot bind the fan-out's UDP port");
  host_->maximumPacketSize = enet::kMaxPacketBytes;
  ENetAddress bound{};
  // Port 0 was asked for, so the system chose one; it has to be read back from the socket.
  enet_socket_get_address(host_->socket, &bound);
  port_ = bound.port;
}

EnetFanout::~EnetFanout() {
  for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer)
    if (peer->state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(peer, enet::kClosedByService);
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

WireStats EnetFanout::Sent() const { return {host_->totalSentData, host_->totalSentPackets}; }

void EnetFanout::Poll(int waitMs) {
  ENetEvent event;
  for (int n = 0; n < kMaxEventsPerPoll; ++n) {
    // Only the first call may wait; the later ones take what is already there, up to the limit.
    if (enet_host_service(host_, &event, n == 0 ? static_cast<enet_uint32>(std::max(0, waitMs)) : 0) <= 0) break;
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      // ENet reuses peer slots and leaves this pointer alone, so a newcomer would otherwise
      // inherit the group of the slot's former peer.
      event.peer->data = reinterpret_cast<void*>(kNoGroup);
      enet::ConfigureLink(event.peer);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      for (auto& [id, peers] : groups_) std::erase(peers, event.peer);
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      ENetPacket* packet = event.packet;
      auto group = reinterpret_cast<uintptr_t>(event.peer->data);
      std::vector<std::string_view> first;
      std::string_view bytes(reinterpret_cast<const char*>(packet->data), packet->dataLength);
      if (group == kNoGroup && wire::SplitBatch(bytes, first) && first.size() == 1 && first[0].size() == 4) {
        uint32_t id = 0;
        std::memcpy(&id, first[0].data(), 4);
        // Stored one higher, so that group 0 becomes 1 and differs from kNoGroup.
        event.peer->data = reinterpret_cast<void*>(uintptr_t{id} + 1);
        groups_[id + 1].push_back(event.peer);
      } else if (group != kNoGroup) {
        for (ENetPeer* other : groups_[static_cast<uint32_t>(group)])
          if (other != event.peer) enet_peer_send(other, event.channelID, packet);
      }
      // Each successful send holds a reference and ENet frees the packet after the last; with
      // none, it is freed here.
      if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }
  }
  enet_host_flush(host_);
}

}  // namespace network
