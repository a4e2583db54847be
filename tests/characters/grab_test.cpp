// The zombie's grab on the zombie's owner: the guards, the hold, the throw-back and re-arming.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "characters/player_hp.h"
#include "characters/player_zombie.h"
#include "combat_world.h"

namespace avatar_test {
namespace {

using match_test::ScriptedRandom;

// Drives Player_Zombie through a whole grab: the contact, the hold, the release with its push, and
// the re-arming. Contacts are made by calling OnTriggerEnter by hand through Touch, and Script
// must come before a touch whose damage matters, since it fixes the roll. The release is seen from
// outside by the "Active" call it schedules, which HoldSeconds waits for. A grab disarms the
// zombie, so a further one needs that call to have run or a fresh pair of avatars.
class Grab : public CombatWorld {
 protected:
  // A zombie and a survivor of this client apart from each other, both held in the air so
  // that nothing but the grab moves them; contacts are made by hand.
  void SetUp() override {
    CombatWorld::SetUp();
    StartPlay();
    game().ScriptRandom(&rolls);
    MakePair();
  }
  void MakePair() {
    zombie = &Create({.zombie = true, .name = "Zed"}, {0, 2, 0});
    victim = &Create({.name = "Ann"}, {40, 2, 0});
    for (Player_Controller* a : {zombie, victim}) a->rb->SetUseGravity(false);
    RunFor(0.6);
  }
  void TearDownAvatars() {
    for (auto* side : {&hub()->L_Human, &hub()->L_Zombie, &hub()->L_PlayerGC})
      for (engine::GameObject* a : (*side)->Children()) engine::Destroy(a);
    Frames(1);
  }
  // The game keeps the pointer to rolls given in SetUp, so a new script is assigned into the same
  // object. Draws after the scripted one come from the world's generator.
  void Script(int roll) {
    rolls = ScriptedRandom({ScriptedRandom::Int{roll}});
    rolls.Then(fallback);
  }
  Player_Zombie& grab() { return *zombie->Zombie; }
  void Touch(engine::Collider& c) { grab().OnTriggerEnter(c); }
  // Runs until the release (which schedules the re-arming); the seconds it took.
  double HoldSeconds() {
    // The 5 s limit ends the wait if no release comes, and the time returned then fails the
    // callers that compare it.
    double t = 0;
    while (!grab().IsInvoking("Active") && t < 5) {
      Frames(1);
      t += kFrame;
    }
    return t;
  }

  Player_Controller* zombie = nullptr;
  Player_Controller* victim = nullptr;
  ScriptedRandom rolls{{}};
  // Initialised during construction, before SetUp runs, so the base class must already have built
  // the world by then.
  match::WorldRandom fallback{world->Rng()};
};

TEST_F(Grab, TheGuardsInOrder) {
  struct Case {
    const char* what;
    // Changes the scene for the case and returns the collider to touch. The pair is read when the
    // function runs, not when the table is built, so each case sees its own fresh avatars.
    std::function<engine::Collider*()> setUp;
    bool grabs;
  } cases[] = {
      {"a living survivor", [this] { return victim->CC.Get(); }, true},
      {"a zombie not owned here",
       [this] {
         zombie->_mine = false;
         return victim->CC.Get();
       },
       false},
      {"outside the play phase",
       [this] {
         EndPlay();
         return victim->CC.Get();
       },
       false},
      {"not armed",
       [this] {
         grab().active = false;
         return victim->CC.Get();
       },
       false},
      {"a collider without the tag",
       [this] { return victim->gameObject().Find("Foot")->GetComponent<engine::SphereCollider>(); }, false},
      {"a dead survivor",
       [this] {
         victim->ani->SetBool("Alive", false);
         return victim->CC.Get();
       },
       false},
      {"another zombie",
       [this] {
         return Bot({.zombie = true, .name = "Other"}, {3, 2, 0}).CC.Get();
       },
       false},
      {"itself", [this] { return zombie->CC.Get(); }, false},
      {"a dead zombie",
       [this] {
         zombie->Alive = false;
         return victim->CC.Get();
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case on fresh avatars.
    if (&c != &cases[0]) {
      TearDownAvatars();
      // The case that ends the play phase leaves no GameStart, and the cases after it would then
      // be refused for the wrong reason.
      if (!game().GameStart) StartPlay();
      MakePair();
    }
    engine::Collider* other = c.setUp();
    ASSERT_NE(other, nullptr);
    int zombieHp = zombie->HP->HP = 50;
    Script(40);
    // Read after the case's setup, because one case disarms the grab itself and a refused touch
    // must leave the flag as it was.
    bool armed = grab().active;
    Touch(*other);
    EXPECT_EQ(static_cast<bool>(grab().TargetPC), c.grabs);
    EXPECT_EQ(grab().active, c.grabs ? false : armed);
    EXPECT_EQ(grab().Trigger->Enabled(), !c.grabs);
    EXPECT_EQ(zombie->ani->GetBool("Attack"), c.grabs);
    EXPECT_EQ(zombie->HP->HP, c.grabs ? zombieHp + 7 : zombieHp);
    // The roll of 40 arrives unchanged, 100 - 40 = 60, as no sitting, final minute or grade adds
    // to it.
    EXPECT_EQ(victim->HP->HP, c.grabs ? 60 : 100) << "the victim's owner takes the roll";
  }
}

TEST_F(Grab, TheHoldLasts1Point3SecondsAndThrowsBackAgainstTheVictimsFacing) {
  victim->gameObject().SetRotation(engine::Quat::Euler(0, 90, 0));  // faces +x
  Script(35);
  Touch(*victim->CC);
  ASSERT_TRUE(grab().TargetPC);
  EXPECT_NEAR(HoldSeconds(), 1.3, 0.04);
  // Read before another frame runs, while the release's push is still pending. The victim faces
  // +x, so 15 against its facing is -15 in x, with 2 upward.
  engine::Vec3 push = zombie->rb->PendingVelocityChange();
  EXPECT_NEAR(push.x, -15, 1e-4);
  EXPECT_NEAR(push.y, 2, 1e-4);
  EXPECT_NEAR(push.z, 0, 1e-4);
  EXPECT_NEAR(zombie->gameObject().Rotation().EulerAngles().y, 90, 0.1) << "it faced as the victim";
  EXPECT_FALSE(zombie->ani->GetBool("Attack"));
  // Re-armed 1 s after the release.
  RunFor(0.9);
  EXPECT_FALSE(grab().active);
  RunFor(0.2);
  EXPECT_TRUE(grab().active);
  EXPECT_TRUE(grab().Trigger->Enabled());
}

// The roll of 35 exceeds the 10 HP left, so the victim dies at the touch and the hold is cut from
// 1.3 s to 0.6 s.
TEST_F(Grab, AKillEndsTheHoldWithin0Point6Seconds) {
  victim->HP->HP = 10;
  Script(35);
  Touch(*victim->CC);
  EXPECT_FALSE(victim->Alive);
  EXPECT_NEAR(HoldSeconds(), 0.6, 0.04);
}

TEST_F(Grab, AVictimGoneAtTheReleaseGivesOnlyTheUpwardPush) {
  Script(35);
  Touch(*victim->CC);
  RunFor(0.5);
  // Removed 0.5 s into the 1.3 s hold, so the release has no facing left to push against; x must
  // be exactly 0, not NaN.
  engine::Destroy(&victim->gameObject());
  HoldSeconds();
  engine::Vec3 push = zombie->rb->PendingVelocityChange();
  EXPECT_TRUE(std::isfinite(push.x) && std::isfinite(push.z));
  EXPECT_EQ(push.x, 0);
  EXPECT_NEAR(push.y, 2, 1e-4);
  RunFor(1.1);
  EXPECT_TRUE(grab().active) << "re-armed all the same";
}

TEST_F(Grab, APlayersGrabSetsTheJumpCooldownABotsDoesNot) {
  Script(35);
  game().GameTime = 100;
  Touch(*victim->CC);
  EXPECT_NEAR(hub()->Controll->JumprestTime, 3.15f, 1e-4);
  // Cleared so that a cooldown set by the bot's grab would show up as a value other than 0.
  hub()->Controll->JumprestTime = 0;
  Player_Controller& botZombie = Bot({.zombie = true, .name = "Bot"}, {-3, 2, 0});
  Player_Controller& other = Bot({.name = "Bea"}, {-3.5f, 2, 0});
  RunFor(0.6);
  Script(35);
  botZombie.Zombie->OnTriggerEnter(*other.CC);
  EXPECT_TRUE(botZombie.Zombie->TargetPC);
  EXPECT_EQ(hub()->Controll->JumprestTime, 0);
}

}  // namespace
}  // namespace avatar_test
