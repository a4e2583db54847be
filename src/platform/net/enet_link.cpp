#include "platform/net/enet_link.h"

#include <enet/enet.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/engine/log.h"
#include "platform/net/batch.h"
#include "platform/net/codec.h"
#include "platform/net/enet_common.h"
#include "platform/net/message.h"
#include "platform/net/stream_receiver.h"

namespace network {
namespace {

class EnetLink final : public Transport {
 public:
  EnetLink(ENetHost* host, ENetPeer* peer) : host_(host), peer_(peer) {}
  // Without the graceful wait of Close: whoever ends a link on purpose closes it first.
  ~EnetLink() override {
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    enet_host_destroy(host_);
  }
  EnetLink(const EnetLink&) = delete;
  EnetLink& operator=(const EnetLink&) = delete;

  // Held until the flush (the client's end of frame), then sent as one batch per channel.
  void Send(std::string bytes, Delivery delivery) override {
    if (peer_) waiting_.push_back({std::move(bytes), delivery});
  }

  void Flush() override {
    if (!peer_ || !connected_ || waiting_.empty()) return;
    for (Delivery delivery : {Delivery::Reliable, Delivery::Unreliable}) {
      std::vector<std::string_view> messages;
      for (const auto& w : waiting_)
        if (w.delivery == delivery) messages.push_back(w.bytes);
      enet::PutBatched(peer_, messages, delivery);
    }
    Acknowledge(StreamReceiver::kAckInterval);  // in the same datagram
    waiting_.clear();
    enet_host_flush(host_);
  }

  std::optional<std::string> Receive() override {
    if (inbound_.empty()) Service();
    if (inbound_.empty()) return std::nullopt;
    std::string next = std::move(inbound_.front());
    inbound_.pop_front();
    return next;
  }

  // What arrived before the end is read before the end is reported.
  LinkStatus Status() const override { return inbound_.empty() ? status_ : LinkStatus::Up; }

  // Gracefully: what was sent (the goodbye) and the disconnect are retried until the relay
  // acknowledges them or the close time-out passes, so that a leave is noticed under loss.
  void Close() override {
    if (peer_ && connected_) {
      Flush();
      enet_peer_disconnect(peer_, 0);
      AwaitDisconnect();
    }
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    peer_ = nullptr;
    waiting_.clear();
    inbound_.clear();
    status_ = LinkStatus::Closed;
  }

 private:
  static constexpr int kMaxEventsPerService = 1024;
  static constexpr enet_uint32 kCloseTimeoutMs = 1000;

  void AwaitDisconnect() {
    enet_uint32 start = enet_time_get();
    ENetEvent event;
    while (peer_ && enet_time_get() - start < kCloseTimeoutMs) {
      int got = enet_host_service(host_, &event, 10);
      if (got < 0) return;
      if (got == 0) continue;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) peer_ = nullptr;  // ENet has reset it
    }
  }

  void Service() {
    ENetEvent event;
    enet::CapRetransmits(host_);
    for (int n = 0; peer_ && n < kMaxEventsPerService; ++n) {
      int got = enet_host_service(host_, &event, 0);
      if (got == 0) break;
      if (got < 0) return End(LinkStatus::Broken);
      Handle(event);
    }
    // A client that has sent nothing for a while still acknowledges what it got.
    if (Acknowledge(StreamReceiver::kLoneAckInterval)) enet_host_flush(host_);
  }

  // The stream batches rebuilt whole are acknowledged in a packet of their own, which leaves in
  // the next datagram; true when one was queued.
  bool Acknowledge(double interval) {
    auto ack = peer_ && connected_ ? stream_.AckDue(enet_time_get() / 1000.0, interval) : std::nullopt;
    if (!ack) return false;
    std::string packet;
    wire::AppendToBatch(packet, wire::EncodeStreamAck(*ack));
    return enet::PutPacket(peer_, packet, Delivery::Unreliable);
  }

  // The relay's stream batches become the full state updates they carry.
  void Unpack(std::string_view message) {
    if (!wire::IsStreamBatch(message)) return void(inbound_.emplace_back(message));
    std::vector<wire::StateEvent> updates;
    std::string why;
    if (!stream_.Receive(message, updates, why))
      return engine::LogWarning("network: dropped a bad stream batch from the relay: ", why);
    for (const auto& u : updates)
      if (auto bytes = wire::Encode(u)) inbound_.push_back(std::move(*bytes));
  }

  void Handle(ENetEvent& event) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        return OnConnected();
      case ENET_EVENT_TYPE_RECEIVE: {
        std::string_view packet(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
        std::vector<std::string_view> messages;
        if (!wire::SplitBatch(packet, messages)) messages = {packet};  // the decoder gives the reason
        for (auto m : messages) Unpack(m);
        enet_packet_destroy(event.packet);
        return;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        // Never connected: refused or unanswered. Connected: closed on purpose by the
        // service, or broken (ENet's own time-out).
        return End(!connected_ || event.data == enet::kClosedByService ? LinkStatus::Closed : LinkStatus::Broken);
      case ENET_EVENT_TYPE_NONE:
        return;
    }
  }

  void OnConnected() {
    connected_ = true;
    enet::ConfigureLink(peer_);
    Flush();
  }

  void End(LinkStatus status) {
    peer_ = nullptr;  // ENet has reset the peer
    waiting_.clear();
    status_ = status;
  }

  struct Waiting {
    std::string bytes;
    Delivery delivery;
  };
  ENetHost* host_;
  ENetPeer* peer_;
  bool connected_ = false;
  LinkStatus status_ = LinkStatus::Up;
  std::deque<Waiting> waiting_;
  std::deque<std::string> inbound_;
  StreamReceiver stream_;
};

bool Resolve(const RelayAddress& relay, ENetAddress& out) {
  out.port = relay.port;
  // A numeric address needs no resolver; a name goes through the system's.
  return enet_address_set_host_ip(&out, relay.host.c_str()) == 0 ||
         enet_address_set_host(&out, relay.host.c_str()) == 0;
}

}  // namespace

std::unique_ptr<Transport> OpenEnetLink(const RelayAddress& relay, double connectTimeout) {
  ENetAddress address{};
  if (!enet::InitialiseEnet() || !Resolve(relay, address)) return nullptr;
  ENetHost* host = enet_host_create(nullptr, 1, enet::kChannelCount, 0, 0);
  if (!host) return nullptr;
  host->maximumPacketSize = enet::kMaxPacketBytes;
  ENetPeer* peer = enet_host_connect(host, &address, enet::kChannelCount, enet::kConnectWord);
  if (!peer) {
    enet_host_destroy(host);
    return nullptr;
  }
  // ENet gives up the handshake by itself once this much time has passed unanswered.
  auto ms = static_cast<enet_uint32>(std::clamp(connectTimeout, 0.1, 60.0) * 1000);
  enet_peer_timeout(peer, 0, ms, ms);
  enet_host_flush(host);  // the request leaves now rather than at the first receive
  return std::make_unique<EnetLink>(host, peer);
}

}  // namespace network
