/*
 * Records what the network layer does in a world, so that a test can compare it with what it
 * expects. Things note their creation and the calls they receive in the same Journal that takes
 * the room events, so a single list shows the order of both. RegisterTestObjects has to run in a
 * world before a Thing is made there, because Thing::Awake uses the journal at once.
 * NetworkScenario::Build does this for the worlds of its harness, and ThingIn then finds the copy
 * of one networked object in any of them.
 */
#pragma once
// Test objects for the network scenarios: a journal of each world's network events and a
// networked "Test/Thing" that records its creation data, the calls it receives and its state
// stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/harness.h"

namespace scenario {

class Journal : public network::CallbackComponent {
 public:
  std::vector<std::string> lines;
  // The same causes as in `lines`, kept as values; repeats are kept too, so tests can count the
  // reports.
  std::vector<network::DisconnectCause> causes;

  // Dereferences the singleton that Awake sets, so it is valid only in a world that already has
  // its Journal.
  static Journal& Of(engine::World& w) { return *w.GetSingleton<Journal>(); }
  void Add(std::string line) { lines.push_back(std::move(line)); }
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

  void Awake() override { world().SetSingleton<Journal>(this); }
  void OnConnectedToMaster() override { Add("connected"); }
  void OnJoinedRoom() override { Add("joined"); }
  void OnJoinRoomFailed(int, const std::string&) override { Add("join failed"); }
  void OnJoinRandomFailed(int, const std::string&) override { Add("random failed"); }
  void OnDisconnected(network::DisconnectCause cause) override {
    causes.push_back(cause);
    Add(std::string("disconnected: ") + network::DisconnectCauseName(cause));
  }
  void OnMasterClientSwitched(const network::Player& p) override { Add("master " + std::to_string(p.actorNumber)); }
  void OnPlayerEnteredRoom(const network::Player& p) override { Add("entered " + std::to_string(p.actorNumber)); }
  void OnPlayerLeftRoom(const network::Player& p) override { Add("left " + std::to_string(p.actorNumber)); }
};

class Thing : public engine::Component, public network::StateObserver {
 public:
  network::CreationData dataAtAwake;
  int viewIdAtAwake = 0;
  // Grows together with hitSentAt: index k in both belongs to the same call. `read` and readSentAt
  // are paired in the same way.
  std::vector<std::pair<int, int>> hits;  // (sender, value)
  std::vector<double> hitSentAt;
  int written = 0;
  std::vector<network::ObjectState> read;
  std::vector<double> readSentAt;

  network::NetworkView& View() const { return *gameObject().GetComponent<network::NetworkView>(); }

  void Awake() override {
    // Copied here and not read later, to prove that data and id are already there when Awake runs.
    dataAtAwake = View().InstantiationData();
    viewIdAtAwake = View().ViewId();
    Journal::Of(world()).Add("created " + View().PrefabPath() + " " + std::to_string(viewIdAtAwake));
    // Without this the view would not know the Thing, and neither WriteState nor ReadState would
    // be called.
    View().AddObserver(*this);
  }
  void Hit(int value, const engine::CallInfo& info) {
    hits.push_back({info.sender, value});
    hitSentAt.push_back(info.sentAt);
    Journal::Of(world()).Add("hit " + std::to_string(value));
  }
  const engine::MethodTable& Methods() const override {
    // One table shared by all Things. "Hit" is the name that Rpc calls use to find the method.
    static const engine::MethodTable table = engine::MethodTable::Of<Thing>().Add("Hit", &Thing::Hit);
    return table;
  }
  void WriteState(network::ObjectState& state) override {
    // Counted first, so the first state carries 1 and each one differs from the last: the third
    // has first = {3, 90, 0} and animator values 3 and true.
    ++written;
    state.first = {static_cast<float>(written), 90, 0};
    state.second = gameObject().Position();
    state.animator.push_back({0, static_cast<float>(written)});
    state.animator.push_back({1, true});
  }
  void ReadState(const network::ObjectState& state, double sentAt) override {
    read.push_back(state);
    readSentAt.push_back(sentAt);
  }
};

inline void RegisterTestObjects(engine::World& w) {
  // The Journal comes first because Thing::Awake writes to it.
  w.CreateObject("Journal").AddComponent<Journal>();
  w.RegisterPrefab("Test/Thing", [](engine::GameObject& root) {
    // The view is added before the Thing, whose Awake reads its data and id from it.
    root.AddComponent<network::NetworkView>();
    root.AddComponent<Thing>();
  });
}

// The Thing with a network id in a world, or null.
inline Thing* ThingIn(Harness& h, int world, int viewId) {
  // Null while the creation has not arrived in that world, and again after the object was
  // destroyed there.
  network::NetworkView* v = h.Client(world).FindView(viewId);
  return v ? v->gameObject().GetComponent<Thing>() : nullptr;
}

inline int ViewIdOf(engine::GameObject* object) {
  // 0 for a null object, so a refused creation shows up as id 0 instead of a crash.
  return object ? object->GetComponent<network::NetworkView>()->ViewId() : 0;
}

// A harness of `clients` worlds with the test objects and the given link.
class NetworkScenario : public ::testing::Test {
 protected:
  // Called by the test or its SetUp, as each picks its own clients and link; h() must not be used
  // before it.
  void Build(int clients, network::LinkConditions link = {}) {
    Harness::Options options;
    options.clients = clients;
    options.link = link;
    harness = std::make_unique<Harness>(options);
    harness->OnEveryWorld(RegisterTestObjects);
  }
  Harness& h() { return *harness; }
  std::unique_ptr<Harness> harness;
};

}  // namespace scenario
