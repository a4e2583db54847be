// A client before a room service that sends what no service of ours would: the client keeps
// to the limits of the protocol whatever the service says.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/codec.h"
#include "platform/net/message.h"
#include "platform/net/transport.h"
#include "platform/network.h"

namespace network {
namespace {

// A link that delivers the messages a test queues, and drops what the client sends.
struct QueuedLink : Transport {
  std::shared_ptr<std::deque<std::string>> inbound;
  void Send(std::string, Delivery) override {}
  std::optional<std::string> Receive() override {
    if (inbound->empty()) return std::nullopt;
    std::string bytes = std::move(inbound->front());
    inbound->pop_front();
    return bytes;
  }
  LinkStatus Status() const override { return LinkStatus::Up; }
  void Close() override {}
};

struct QueuedConnector : Connector {
  std::shared_ptr<std::deque<std::string>> inbound = std::make_shared<std::deque<std::string>>();
  std::unique_ptr<Transport> Open(const std::string&, std::string& resolved) override {
    resolved = "kr";
    auto link = std::make_unique<QueuedLink>();
    link->inbound = inbound;
    return link;
  }
  void Queue(const wire::Message& m) { inbound->push_back(*wire::Encode(m)); }
};

struct Disconnects : CallbackComponent {
  std::vector<DisconnectCause> causes;
  void OnDisconnected(DisconnectCause cause) override { causes.push_back(cause); }
};

TEST(HostileService, ARoomWithALocalActorPastTheProtocolsLimitIsLeftWithTheService) {
  for (int actor : {0, -5, wire::kMaxActorNumber + 1, 1828782080}) {
    SCOPED_TRACE(actor);
    engine::World world;
    auto connector = std::make_shared<QueuedConnector>();
    Client& client = world.AddService<Client>(world, connector);
    engine::World::Scope scope(world);
    world.RegisterPrefab("Thing", [](engine::GameObject& root) { root.AddComponent<NetworkView>(); });
    Disconnects& disconnects = world.CreateObject("journal").AddComponent<Disconnects>();
    ASSERT_TRUE(client.ConnectUsingSettings());
    connector->Queue(wire::Welcome{1, "kr"});
    world.Step(engine::World::kHeadlessFrame);
    ASSERT_TRUE(client.JoinRandomRoom());
    wire::Joined joined;
    joined.roomName = "room";
    joined.localActor = actor;
    joined.masterActor = actor;
    connector->Queue(joined);
    world.Step(engine::World::kHeadlessFrame);
    EXPECT_FALSE(client.InRoom());
    EXPECT_EQ(disconnects.causes, std::vector<DisconnectCause>{DisconnectCause::Exception})
        << "a broken service is left";
    EXPECT_EQ(client.Instantiate("Thing", {}, engine::Quat{}), nullptr);  // no view id is made of it
  }
}

}  // namespace
}  // namespace network
