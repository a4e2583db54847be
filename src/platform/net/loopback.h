#pragma once
// The offline backend: a room service inside the client, reached through the same encoding
// as a real one. What the client sends is handled at once; the answers wait for the client's
// next receive, so callbacks still arrive on the next dispatch.
#include <deque>
#include <functional>
#include <memory>

#include "platform/net/room_service.h"
#include "platform/net/transport.h"

namespace network {

class LoopbackTransport : public Transport, private RoomService::Host {
 public:
  // `clock` gives the client's time, which is the local room's time base.
  explicit LoopbackTransport(std::function<double()> clock);
  ~LoopbackTransport() override;

  void Send(std::string bytes, Delivery delivery) override;
  std::optional<std::string> Receive() override;
  LinkStatus Status() const override;
  void Close() override;

 private:
  static constexpr PeerId kPeer = 1;
  void Send(PeerId peer, std::string bytes, Delivery delivery) override;
  void Close(PeerId peer) override;
  void Log(const std::string& line) override;

  std::function<double()> clock_;
  std::unique_ptr<RoomService> service_;
  std::deque<std::string> inbound_;
  bool closed_ = false;
  bool serviceClosed_ = false;
};

}  // namespace network
