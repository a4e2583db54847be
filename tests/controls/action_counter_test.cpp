// The heal's action counter: the seconds left rounded up, the end call one step after 0,
// nothing when the counter is switched off mid-heal, and a fresh count on the next heal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "controls/ui_action_counter.h"
#include "support/game/ui_world.h"
#include "world/item_manager.h"

namespace {

// Runs heals from the item slots through the action counter to the health they give. Heal or Heal2
// starts the counter, time steps run it down, and its end call changes the health and writes the
// log line. The fixture wires up a bare avatar with Player_HP and a disabled Player_Controller,
// and the tests watch the counter's label, its active flag and the health.
class ActionCounter : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    ui->ControllerPanel->SetActive(true);  // in a match
    engine::GameObject& avatar = world.CreateObject("Survivor");
    pc = &avatar.AddComponent<Player_Controller>();
    pc->SetEnabled(false);
    hp = &avatar.AddComponent<Player_HP>();
    pc->HP = hp;
    controll->PC = &avatar;
    pc->PlayerName = "Ann";
    // Low enough for a plain heal of 50 to fit under the cap of 100, so 70 means exactly one heal.
    hp->HP = 20;
    world.SetLogSink([this](engine::LogLevel, const std::string& line) {
      if (auto at = line.find("round: "); at != std::string::npos) roundLines_.push_back(line.substr(at + 7));
    });
    counter = controll->ActionCounter->GetComponent<UI_ActionCounter>();
    // A fatal failure in SetUp makes gtest skip the test body, which would otherwise use a null
    // counter.
    ASSERT_NE(counter, nullptr);
  }
  std::string Shown() const { return counter->Counttext->Text(); }
  bool Running() const { return controll->ActionCounter->ActiveSelf(); }
  // The round's log lines written since the start, without their prefix.
  const std::vector<std::string>& RoundLines() const { return roundLines_; }

  Player_Controller* pc = nullptr;
  Player_HP* hp = nullptr;
  UI_ActionCounter* counter = nullptr;

 private:
  std::vector<std::string> roundLines_;
};

TEST_F(ActionCounter, AHealCountsThreeTwoOneZeroAndEndsOneStepAfterZero) {
  controll->Heal(0);
  ASSERT_TRUE(Running());
  EXPECT_EQ(Shown(), "3");
  // The label's value at each step from the start, until the counter hides itself.
  std::vector<std::pair<int, std::string>> changes{{0, "3"}};
  int step = 0;
  // The limit of 500 steps ends the test with a failure instead of a hang if the counter never
  // hides.
  while (Running() && step < 500) {
    Steps(1), ++step;
    // The label is read just while the counter is active, so the step that hides it adds no entry.
    if (Running() && Shown() != changes.back().second) changes.emplace_back(step, Shown());
    if (Running()) {
      EXPECT_EQ(hp->HP, 20) << "no health before the end, step " << step;
    }
    if (step == 50) {
      // After 50 loop steps the picture already stands for 51 steps of time.
      EXPECT_NEAR(counter->texture->FillAmount(), (2.75 - 51 * kStep) / 2.75, 1e-3) << "the fraction left";
    }
  }
  ASSERT_EQ(changes.size(), 4u);
  const char* expected[] = {"3", "2", "1", "0"};
  // The heal lasts 2.75 s and the label rounds up, so "2" comes when 2 s are left, at 2.75 - 2 =
  // 0.75 s, and "1" a second later.
  const double at[] = {0, 0.75, 1.75, 2.75};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(changes[i].second, expected[i]);
    // Adding one step on both sides cancels out; the 1.5 steps of tolerance absorb the rounding to
    // whole steps.
    EXPECT_NEAR((changes[i].first + 1) * kStep, at[i] + kStep, 1.5 * kStep) << expected[i];
  }
  EXPECT_EQ(step, changes.back().first + 1) << "the end call comes one step after 0";
  EXPECT_EQ(hp->HP, 70);
  EXPECT_EQ(RoundLines(), std::vector<std::string>{"heal of Ann: HP 20 -> 70"});
  EXPECT_FLOAT_EQ(counter->texture->FillAmount(), 0) << "empty at the end";
}

TEST_F(ActionCounter, SwitchedOffMidHealThereIsNoEndAndTheNextHealStartsFull) {
  controll->Heal(0);
  Steps(50);
  controll->ActionCounter->SetActive(false);  // the match reset
  Steps(200);
  EXPECT_EQ(hp->HP, 20);
  EXPECT_TRUE(RoundLines().empty()) << "no heal to report";
  controll->Heal2(0);
  // A fresh 3.5 s rather than the rest of the stopped heal; rounded up, the label starts at "4".
  EXPECT_FLOAT_EQ(counter->OnTime, 3.5f);
  EXPECT_EQ(Shown(), "4");
  int steps = 0;
  while (Running() && steps < 500) Steps(1), ++steps;
  // The extra step is the one between reaching 0 and the end call.
  EXPECT_NEAR(steps * kStep, 3.5 + kStep, 1.5 * kStep);
  EXPECT_EQ(hp->HP, 20) << "a strong heal gives nothing at once";
  EXPECT_TRUE(hp->Heal2) << "it starts the regeneration";
}

TEST_F(ActionCounter, ASecondHealWhileOneRunsIsRefused) {
  controll->Heal(0);
  Steps(10);
  controll->Heal(1);
  EXPECT_GT(counter->time, 2.5f) << "the running count goes on";
  while (Running()) Steps(1);
  // 20 + 50 = 70; a second heal would have gone on to the cap of 100.
  EXPECT_EQ(hp->HP, 70) << "healed once";
}

TEST_F(ActionCounter, AHealWhoseAvatarIsGoneOnlyHidesTheCounter) {
  controll->Heal(0);
  // `pc` and `hp` belong to the destroyed avatar, so nothing below may use them.
  engine::Destroy(&pc->gameObject());
  Steps(200);
  EXPECT_FALSE(Running());
}

}  // namespace
