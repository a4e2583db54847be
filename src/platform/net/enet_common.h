#pragma once
// What the relay and its clients agree on beneath the messages (docs/protocol.md, "On ENet"):
// the channels, the word sent with the connect handshake and the word sent with the
// service's disconnect.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace network::enet {

constexpr uint8_t kReliableChannel = 0;    // reliable, ordered
constexpr uint8_t kUnreliableChannel = 1;  // unreliable, unsequenced
constexpr size_t kChannelCount = 2;

// A packet is a batch of messages (platform/net/batch.h): the largest holds one message of
// the largest size with its length.
constexpr size_t kMaxPacketBytes = 64 * 1024 + 16;
// Unreliable batches stay within one datagram of ENet's default MTU, so that the loss of one
// fragment never takes a whole batch with it.
constexpr size_t kDatagramBatchBytes = 1200;

// Sent with the connect request: the relay turns away any other value (another protocol).
constexpr uint32_t kConnectWord = 0x48524431;  // "HRD1"
// Sent with the relay's disconnect: the service closed the link on purpose (after a refusal,
// a goodbye or at shut-down). A disconnect without it is a link that broke.
constexpr uint32_t kClosedByService = 1;

// Silence after which ENet itself gives a connected link up: longer than the 10 s after
// which the service and the client give up, so that their causes are the ones reported.
constexpr uint32_t kLinkTimeoutMs = 15000;
// ENet doubles a reliable packet's retransmit time-out at every try, so under steady loss a
// link sees only five tries before kLinkTimeoutMs runs out and drops. Capped, it tries about
// once a second for as long as the time-out allows.
constexpr uint32_t kMostRetransmitMs = 1000;
// ENet's own probe of a link that has no reliable packet in flight, and its acknowledgement,
// are datagrams of their own that wake both ends. The client's pings and the service's
// silence sweep watch the link already, so ENet probes no more often than they do.
constexpr uint32_t kProbeIntervalMs = 1000;

// ENet's process-wide start-up, once; false when it failed.
bool InitialiseEnet();

// Settings of a connected link, on either side: ENet's own time-out and probe, and no throttling of
// unreliable packets (ENet would drop state updates under loss, while the stream already
// carries only the newest of each object).
void ConfigureLink(_ENetPeer* peer);
// The relay's side of a link does not probe: the client probes it, and the service drops a
// peer it has not heard from, so probes from the relay (one a second to every peer, each
// answered) would only be datagrams more, each waking both ends.
void StopProbing(_ENetPeer* peer);

// Caps the retransmit time-out of every reliable packet in flight on the host at
// kMostRetransmitMs (or the peer's round trip, when that is longer): called between services.
void CapRetransmits(_ENetHost* host);

// Milliseconds until ENet has timer work for a peer of the host (a retransmit, a keep-alive
// probe, a handshake or a close under way, packets its window holds back); -1 when it has none,
// so that a thread may sleep until its socket or its owner wakes it.
int NextTimerMs(_ENetHost* host);

// ENet walks `peerCount` slots of the host's peer table several times a service. Its peers
// sit in the lowest slots (a connect takes the first free one), so the host's table is cut
// to the highest slot in use and `spare` free ones above it; never beyond the `slots` it was
// made with. Called between services.
void FitPeerTable(_ENetHost* host, size_t slots, size_t spare);

// Queues one message as one packet on the channel of its delivery; false when ENet refuses
// it (the peer is not connected, the message is over the size limit).
bool PutPacket(_ENetPeer* peer, const std::string& bytes, Delivery delivery);

// Queues messages as batches (platform/net/batch.h) on the channel of their delivery: as few
// packets as the batch limit of that channel allows, in order.
void PutBatched(_ENetPeer* peer, const std::vector<std::string_view>& messages, Delivery delivery);

}  // namespace network::enet
