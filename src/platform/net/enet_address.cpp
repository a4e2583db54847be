/*
 * Splits relay text at its last colon and accepts it only with a non-empty host, no further colon
 * and a port other than 0.
 */
#include "platform/net/enet_address.h"

#include <charconv>

namespace network {

std::optional<uint16_t> ParsePort(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is no digit: "80x" gives 80, and the end test
  // refuses it.
  if (error != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
  return static_cast<uint16_t>(value);
}

std::optional<RelayAddress> ParseRelayAddress(std::string_view text) {
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  if (host.find(':') != std::string_view::npos) return std::nullopt;  // ENet speaks IPv4 only
  auto port = ParsePort(text.substr(colon + 1));
  if (!port || *port == 0) return std::nullopt;
  return RelayAddress{std::string(host), *port};
}

}  // namespace network
