/*
 * Turns a region into a link: the region gives a settings key, the key an address text, and the
 * parsed address an ENet link. A step that fails logs a warning and ends in null.
 */
#include "platform/net/enet_connector.h"

#include "platform/engine/log.h"

namespace network {

RelayConnector::RelayConnector(settings::Settings settings, double connectTimeout)
    : settings_(std::move(settings)), connectTimeout_(connectTimeout) {}

std::string RelayConnector::AddressKey(const std::string& region) {
  return region.empty() ? "relay_best" : "relay_" + region;
}

std::unique_ptr<Transport> RelayConnector::Open(const std::string& region, std::string& resolvedRegion) {
  std::string key = AddressKey(region);
  auto text = settings_.Find(key);
  if (!text) {
    engine::LogWarning("network: no relay for region \"", region, "\" (setting ", key, ")");
    return nullptr;
  }
  auto address = ParseRelayAddress(*text);
  if (!address) {
    engine::LogWarning("network: setting ", key, " is not host:port");
    return nullptr;
  }
  auto link = OpenEnetLink(*address, connectTimeout_);
  if (!link) {
    engine::LogWarning("network: cannot open a link to the relay of ", key);
    return nullptr;
  }
  // Written only once a link exists, so a failed call leaves the caller's value as it was. The
  // handshake is still under way here: a link returned does not mean that the relay has answered.
  resolvedRegion = region.empty() ? settings_.Get("relay_best_region") : region;
  return link;
}

std::shared_ptr<Connector> MakeRelayConnector(const settings::Settings& settings) {
  return std::make_shared<RelayConnector>(settings);
}

}  // namespace network
