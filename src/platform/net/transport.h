#pragma once
// The link between a client and a room service: datagrams of encoded messages, on a reliable
// ordered channel or an unreliable one. The in-process cloud, the offline loopback and the
// UDP relay each provide one; the client knows only this interface.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace network {

enum class Delivery { Reliable, Unreliable };

// What an unreliable message replaces: an unsent one of the same key (0: none) sent earlier.
// Updates of one object may reach the relay out of order; of two held, the later sent is the
// one worth sending.
struct Supersedes {
  uint64_t key = 0;
  double sentAt = 0;
};

enum class LinkStatus {
  Up,
  Broken,  // the connection failed under way
  Closed,  // the other side closed it
};

class Transport {
 public:
  virtual ~Transport() = default;
  virtual void Send(std::string bytes, Delivery delivery) = 0;
  // What was sent since the last flush may leave now (a link that batches holds it until
  // then; the others send at once and need nothing here).
  virtual void Flush() {}
  // The next datagram that has arrived, in arrival order; none when nothing is waiting.
  virtual std::optional<std::string> Receive() = 0;
  virtual LinkStatus Status() const = 0;
  // Closes this side; nothing more is sent or received.
  virtual void Close() = 0;
};

// Opens links to the room service of a region.
class Connector {
 public:
  virtual ~Connector() = default;
  // `region` empty: the best region. Null when the region is unknown or nothing answers;
  // `resolvedRegion` receives the region actually used.
  virtual std::unique_ptr<Transport> Open(const std::string& region, std::string& resolvedRegion) = 0;
};

}  // namespace network
