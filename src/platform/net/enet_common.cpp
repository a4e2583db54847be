#include "platform/net/enet_common.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <cstdlib>

#include "platform/net/batch.h"

namespace network::enet {

bool InitialiseEnet() {
  static const bool ok = [] {
    if (enet_initialize() != 0) return false;
    std::atexit(enet_deinitialize);
    return true;
  }();
  return ok;
}

void ConfigureLink(ENetPeer* peer) {
  enet_peer_timeout(peer, 0, kLinkTimeoutMs, kLinkTimeoutMs);
  enet_peer_ping_interval(peer, kProbeIntervalMs);
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

// ENet probes once the time since the peer last answered reaches the interval, and no
// difference of its clock reaches its overflow.
void StopProbing(ENetPeer* peer) { peer->pingInterval = ENET_TIME_OVERFLOW; }

void CapRetransmits(ENetHost* host) {
  for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
    if (peer->state == ENET_PEER_STATE_DISCONNECTED || enet_list_empty(&peer->sentReliableCommands)) continue;
    enet_uint32 most = std::max(kMostRetransmitMs, peer->roundTripTime + 4 * peer->roundTripTimeVariance);
    for (ENetListIterator it = enet_list_begin(&peer->sentReliableCommands);
         it != enet_list_end(&peer->sentReliableCommands); it = enet_list_next(it)) {
      auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
      command->roundTripTimeout = std::min(command->roundTripTimeout, most);
    }
  }
}

int NextTimerMs(ENetHost* host) {
  // Packets that wait for room in the peer's window leave as acknowledgements come, which
  // wake the thread; a look now and then covers the rest.
  constexpr enet_uint32 kHeldBackMs = 20;
  enet_uint32 now = enet_time_get();
  long soonest = -1;
  auto due = [&](enet_uint32 at) {
    auto in = std::max<long>(0, static_cast<int32_t>(at - now));  // ENet's clock wraps
    if (soonest < 0 || in < soonest) soonest = in;
  };
  for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
    if (peer->state == ENET_PEER_STATE_DISCONNECTED) continue;
    if (peer->state != ENET_PEER_STATE_CONNECTED || !enet_list_empty(&peer->outgoingCommands)) due(now + kHeldBackMs);
    if (enet_list_empty(&peer->sentReliableCommands)) {
      if (peer->pingInterval < ENET_TIME_OVERFLOW) due(peer->lastReceiveTime + peer->pingInterval);
      continue;
    }
    for (ENetListIterator it = enet_list_begin(&peer->sentReliableCommands);
         it != enet_list_end(&peer->sentReliableCommands); it = enet_list_next(it)) {
      auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
      due(command->sentTime + command->roundTripTimeout);
    }
  }
  return static_cast<int>(soonest);
}

void FitPeerTable(ENetHost* host, size_t slots, size_t spare) {
  size_t used = host->peerCount;  // none in use beyond it: ENet never touches those
  while (used > 0 && host->peers[used - 1].state == ENET_PEER_STATE_DISCONNECTED) --used;
  host->peerCount = std::min(slots, used + spare);
}

bool PutPacket(ENetPeer* peer, const std::string& bytes, Delivery delivery) {
  bool reliable = delivery == Delivery::Reliable;
  // State updates of different objects must not drop each other: unsequenced, and the
  // receiver keeps the newest of each object.
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                          reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
  if (!packet) return false;
  if (enet_peer_send(peer, reliable ? kReliableChannel : kUnreliableChannel, packet) == 0) return true;
  if (packet->referenceCount == 0) enet_packet_destroy(packet);  // not taken by ENet
  return false;
}

void PutBatched(ENetPeer* peer, const std::vector<std::string_view>& messages, Delivery delivery) {
  size_t most = delivery == Delivery::Reliable ? kMaxPacketBytes : kDatagramBatchBytes;
  // ENet copies what it sends: one buffer a thread serves every batch.
  thread_local std::string batch;
  batch.clear();
  for (std::string_view m : messages) {
    if (!batch.empty() && batch.size() + wire::FramedSize(m.size()) > most) {
      PutPacket(peer, batch, delivery);
      batch.clear();
    }
    wire::AppendToBatch(batch, m);
  }
  if (!batch.empty()) PutPacket(peer, batch, delivery);
}

}  // namespace network::enet
