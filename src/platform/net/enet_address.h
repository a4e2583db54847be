#pragma once
// Relay addresses as the settings and the command line write them: "host:port", where host
// is an IPv4 address or a host name and port is 1 to 65535.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace network {

struct RelayAddress {
  std::string host;
  uint16_t port = 0;
  friend bool operator==(const RelayAddress&, const RelayAddress&) = default;
};

// Parses "host:port"; none when either part is missing or the port is out of range.
std::optional<RelayAddress> ParseRelayAddress(std::string_view text);

// Parses a port number, 0 to 65535, written in decimal digits only.
std::optional<uint16_t> ParsePort(std::string_view text);

}  // namespace network
