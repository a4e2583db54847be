// Before a video covers the game the master hands its role on: to the one other player, or
// to one drawn from positions 1 to n-1 (at most 5) of the list of the others, never the first.
#include <gtest/gtest.h>

#include <set>

#include "profile/ad_manager.h"
#include "scenarios/harness.h"

namespace scenario {
namespace {

TEST(AdMasterHandover, TheNewMasterIsDrawnFromTheAllowedPlacesOfTheOthers) {
  const struct {
    int clients;
    int firstPlace, lastPlace;
  } cases[] = {{2, 0, 0}, {4, 1, 2}, {13, 1, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clients);
    Harness::Options options;
    options.clients = c.clients;
    Harness h(options);
    ASSERT_TRUE(h.JoinAll());
    std::set<int> places;
    // The index of the client that holds the master role now; -1 while a hand-over is under way.
    auto masterIndex = [&] {
      for (int i = 0; i < h.Size(); ++i)
        if (h.Client(i).IsMasterClient()) return i;
      return -1;
    };
    for (int round = 0; round < 12; ++round) {
      ASSERT_TRUE(h.RunUntil([&] { return masterIndex() >= 0; }));
      int master = masterIndex();
      std::vector<network::Player> others = h.Client(master).PlayerListOthers();
      {
        engine::World::Scope scope(h.World(master));
        auto& ad = h.World(master).CreateObject("AD").AddComponent<ADManager>();
        ad.sendMaster();
      }
      // The switch is confirmed once another client holds the role.
      ASSERT_TRUE(h.RunUntil([&] { return masterIndex() >= 0 && masterIndex() != master; }));
      int chosen = h.Client(masterIndex()).MasterClient()->actorNumber;
      for (size_t i = 0; i < others.size(); ++i)
        if (others[i].actorNumber == chosen) places.insert(static_cast<int>(i));
    }
    ASSERT_FALSE(places.empty());
    EXPECT_GE(*places.begin(), c.firstPlace);
    EXPECT_LE(*places.rbegin(), c.lastPlace);
    EXPECT_EQ(places.size() > 1, c.lastPlace > c.firstPlace) << "drawn, not fixed";
  }
}

}  // namespace
}  // namespace scenario
