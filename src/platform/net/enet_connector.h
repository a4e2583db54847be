#pragma once
// The online backend of real play: links to `horde-relay` over ENet/UDP, one relay address
// per region, read from the deployment settings:
//
//   relay_<region>     "host:port" of the relay of a fixed region ("relay_kr", "relay_@in")
//   relay_best         "host:port" of the relay used when no region is fixed
//   relay_best_region  the region code that relay reports (what CloudRegion() shows)
//
// A region without an address, an address that does not parse or resolve, and a relay that
// does not answer within the connect time-out all end the same way: the client's
// OnDisconnected(Other), at once or after the time-out, never later. A host name (rather than
// a numeric address) goes through the system's resolver when the link opens, which may
// block: deployments should give numeric addresses.
#include <memory>
#include <string>

#include "platform/net/enet_link.h"
#include "platform/net/transport.h"
#include "platform/settings.h"

namespace network {

class RelayConnector : public Connector {
 public:
  // Keeps a copy of the settings (variables of the environment are still read when opening).
  explicit RelayConnector(settings::Settings settings, double connectTimeout = kDefaultRelayConnectTimeout);

  std::unique_ptr<Transport> Open(const std::string& region, std::string& resolvedRegion) override;

  // The settings key of a region's relay: "" -> "relay_best", "kr" -> "relay_kr".
  static std::string AddressKey(const std::string& region);

 private:
  settings::Settings settings_;
  double connectTimeout_;
};

// The connector a game world's network client is built with.
std::shared_ptr<Connector> MakeRelayConnector(const settings::Settings& settings);

}  // namespace network
