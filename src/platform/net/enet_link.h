#pragma once
// The client's side of a link to a relay over ENet/UDP. The link has no thread of its own:
// ENet is serviced whenever the client receives (once a frame, from its frame hooks), and
// what the client sends in a frame leaves at its flush as one batch per channel. Closing
// waits (briefly) for the relay to acknowledge the goodbye.
//
// Opening returns at once with the handshake under way; messages sent meanwhile wait and
// leave when it completes. A relay that does not answer within the connect time-out ends
// the link as Closed, which the client reports as a failed connection (cause Other).
#include <memory>

#include "platform/net/enet_address.h"
#include "platform/net/transport.h"

namespace network {

constexpr double kDefaultRelayConnectTimeout = 3.0;  // seconds

// Starts a link to the relay at `address`; null when the host name does not resolve or no
// socket can be opened.
std::unique_ptr<Transport> OpenEnetLink(const RelayAddress& address,
                                        double connectTimeout = kDefaultRelayConnectTimeout);

}  // namespace network
