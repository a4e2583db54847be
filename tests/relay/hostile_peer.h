#pragma once
// A peer that speaks the wire protocol directly over an ENet link, with no client logic
// behind it: it sends whatever it is told (well-formed or not, as fast as it is told) and
// keeps whatever comes back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/message.h"
#include "platform/net/transport.h"

namespace relay_test {

class HostilePeer {
 public:
  explicit HostilePeer(uint16_t port);

  // Encodes and sends (on the channel of the message), then flushes.
  void Send(const network::wire::Message& message);
  void SendRaw(std::string bytes, network::Delivery delivery);
  // `count` copies in one flush (the link batches them into few datagrams).
  void SendMany(const network::wire::Message& message, int count);
  // Takes what arrived; false once the link is closed or broken.
  bool Pump();
  bool Open() const;
  // Pumps until a message of type T has arrived (true) or `seconds` pass.
  template <class T>
  bool WaitFor(double seconds) {
    return PumpUntil([this] { return Count<T>() > 0; }, seconds);
  }
  bool PumpUntil(const std::function<bool()>& condition, double seconds);
  template <class T>
  size_t Count() const {
    size_t n = 0;
    for (const auto& m : received) n += std::holds_alternative<T>(m);
    return n;
  }
  // Hello with the application id, then waits for the Welcome.
  bool Greet(const std::string& appId, double seconds = 3);
  // Greets and joins (or creates) a room; true once joined.
  bool Join(const std::string& appId, const std::string& room, double seconds = 3);
  int Actor() const { return actor_; }

  std::vector<network::wire::Message> received;

 private:
  std::unique_ptr<network::Transport> link_;
  int actor_ = 0;
};

}  // namespace relay_test
