// What every client shows around an avatar: emoticons and thrown bottles from its owner, its
// pool of positional sounds and the sound events, the exit behaviours and the two sensors.
#include <gtest/gtest.h>

#include "characters/player_land_checker.h"
#include "controls/camera_controll.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "support/game/avatar_world.h"
#include "ui/sound_manager.h"
#include "world/item_resources.h"

namespace avatar_test {
namespace {

// The same number goes into the RPC as its argument and, as text, is the object name that
// Emoticons() looks for.
constexpr int kEmoticon = 3;

// The fixture adds the resources that emoticons and thrown bottles need. Tests either send an RPC
// or call the method directly with From(), which lets them pose as any sender.
class AvatarEffects : public AvatarWorld {
 protected:
  // The base SetUp must run first, because the registrations below need the world. The bottle
  // prefabs have gravity off so that their velocity after a physics step is still the throw
  // velocity. With gravity on, one step would change y and break the 1e-4 comparison in the bottle
  // test.
  void SetUp() override {
    AvatarWorld::SetUp();
    RegisterEmoticonResource(*world, kEmoticon);
    for (const char* bottle : {"Player/Item/UseItem/2", "Player/Item/UseItem/3"})
      world->RegisterPrefab(
          bottle, [](engine::GameObject& root) { root.AddComponent<engine::Rigidbody>().SetUseGravity(false); });
  }
  static engine::CallInfo From(int actor) { return {actor, 0}; }
  int Owner() { return net().LocalActorNumber(); }
  // Counts direct children by name, so the same helper works on an avatar (copies on show) and on
  // the pool (parked copies).
  int Emoticons(engine::GameObject& under) {
    int n = 0;
    for (engine::GameObject* child : under.Children()) n += child->Name() == std::to_string(kEmoticon);
    return n;
  }
  // Returns the list by value, so a loop over it may destroy the bottles it walks through.
  std::vector<engine::GameObject*> Bottles() { return hub()->L_ActiveItem->Children(); }
};

TEST_F(AvatarEffects, EmoticonsComeFromThePoolByNumberAndGoBackToIt) {
  Player_Controller& pc = Create({});
  engine::GameObject& pool = *hub()->GC_Emo;
  ASSERT_TRUE(pc.pv->Rpc("Emoticon", network::Target::All, {kEmoticon}));
  ASSERT_TRUE(pc.pv->Rpc("Emoticon", network::Target::All, {kEmoticon}));
  EXPECT_EQ(Emoticons(pc.gameObject()), 1) << "a second one at once is ignored";
  // Half a second is enough for the next request to be accepted, yet short enough that the first
  // emoticon is still on show. The pool therefore has to supply a second copy.
  RunFor(0.5);
  ASSERT_TRUE(pc.pv->Rpc("Emoticon", network::Target::All, {kEmoticon}));
  EXPECT_EQ(Emoticons(pc.gameObject()), 2) << "the first one is still shown: a second copy";
  for (engine::GameObject* emo : pc.gameObject().Children())
    if (emo->Name() == std::to_string(kEmoticon)) {
      EXPECT_EQ(emo->LocalPosition(), (engine::Vec3{0, 2, 0}));
    }
  // The first copy is now 3.1 s old and the second 2.6 s old, and both must have returned to the
  // pool.
  RunFor(2.6);
  EXPECT_EQ(Emoticons(pc.gameObject()), 0);
  EXPECT_EQ(Emoticons(pool), 2);
  // Read before the call below, because that call takes a copy out of the pool. Comparing the
  // pointer afterwards tells reuse from a newly made copy, which a count on the avatar alone could
  // not do.
  engine::GameObject* lastParked = pool.Child(pool.ChildCount() - 1);
  pc.Emoticon(kEmoticon, From(Owner()));
  EXPECT_EQ(Emoticons(pc.gameObject()), 1);
  EXPECT_EQ(Emoticons(pool), 1) << "taken back, not created";
  EXPECT_EQ(lastParked->Parent(), &pc.gameObject()) << "the last parked copy of that number";
}

TEST_F(AvatarEffects, EmoticonsOfAnotherSenderOrOfAnUnknownNumberShowNothing) {
  Player_Controller& pc = Create({});
  pc.Emoticon(kEmoticon, From(Owner() + 1));
  pc.Emoticon(99, From(Owner()));  // a number the panel never offers
  // A second, untouched avatar gives the expected child count, so the test does not depend on how
  // many children a fresh avatar has.
  EXPECT_EQ(pc.gameObject().ChildCount(), Create({}).gameObject().ChildCount()) << "nothing added";
}

// Rows that fly check start point and velocity; the others check that no bottle appears. For the
// long direction, {30, 0, 40} has length 50, so the unit vector is {0.6, 0, 0.8} and at speed 6
// the velocity is {3.6, 0, 4.8}. An origin 100 to the side ends 2 from the hand on that same side.
TEST_F(AvatarEffects, ABottleFliesFromNearTheHandAtSixAlongTheNormalisedDirection) {
  Player_Controller& pc = Create({});
  engine::Vec3 hand = pc.gameObject().Position() + engine::Vec3{0, 1.2f, 0};
  const struct {
    const char* what;
    const char* call;
    // Added to the owner's actor number: 0 is the owner, 1 is somebody else.
    int sender;
    engine::Vec3 origin, direction;
    bool flies;
    engine::Vec3 at, velocity;
  } cases[] = {
      {"a fire bottle", "throw_fire", 0, hand, {0, 0, 1}, true, hand, {0, 0, 6}},
      {"a long direction is normalised", "throw_smoke", 0, hand, {30, 0, 40}, true, hand, {3.6f, 0, 4.8f}},
      {"a far origin is pulled to 2 from the hand",
       "throw_fire",
       0,
       hand + engine::Vec3{100, 0, 0},
       {1, 0, 0},
       true,
       hand + engine::Vec3{2, 0, 0},
       {6, 0, 0}},
      {"no direction, no bottle", "throw_fire", 0, hand, {0, 0, 0}, false, {}, {}},
      {"not the owner", "throw_smoke", 1, hand, {1, 0, 0}, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the bottle of the previous row, so that the count below is 0 or 1 and index 0 is the
    // new bottle.
    for (engine::GameObject* b : Bottles()) world->Destroy(b);
    // Without this wait a row could be refused because of the throw before it, and the rows that
    // expect no bottle would pass for the wrong reason.
    RunFor(3);  // past the item cooldown
    // A true result does not mean that a bottle flew: the rows without a bottle expect it too. The
    // bottle count decides.
    ASSERT_TRUE(pc.gameObject().CallMethod(c.call, {engine::Value(engine::ValueList{c.origin, c.direction})},
                                           From(Owner() + c.sender)));
    ASSERT_EQ(Bottles().size(), c.flies ? 1u : 0u);
    if (!c.flies) continue;
    engine::GameObject& bottle = *Bottles()[0];
    // The position is compared before the physics step, since a bottle moving at 6 a second would
    // leave its start point by more than the tolerance.
    EXPECT_NEAR(engine::Vec3::Distance(bottle.Position(), c.at), 0, 1e-4);
    world->Step(engine::World::kFixedDeltaTime);
    engine::Vec3 v = bottle.GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_NEAR(engine::Vec3::Distance(v, c.velocity), 0, 1e-4);
  }
}

TEST_F(AvatarEffects, OnlyALivingSurvivorThrowsAndNoFasterThanTheItemCooldown) {
  Player_Controller& survivor = Create({});
  Creation zombieCreation;
  zombieCreation.zombie = true;
  Player_Controller& zombie = Create(zombieCreation, {3, 0, 0});
  // Reports whether the bottle count grew, so bottles left from earlier throws do no harm. Origin,
  // direction and sender are acceptable for both avatars, which leaves the avatar's own state and
  // the cooldown as reasons for a refusal.
  auto throwFrom = [&](Player_Controller& pc) {
    engine::Vec3 hand = pc.gameObject().Position() + engine::Vec3{0, 1.2f, 0};
    size_t before = Bottles().size();
    pc.gameObject().CallMethod("throw_smoke", {engine::Value(engine::ValueList{hand, engine::Vec3{1, 0, 0}})},
                               From(Owner()));
    return Bottles().size() > before;
  };
  EXPECT_FALSE(throwFrom(zombie)) << "a zombie";
  // Follows the zombie's attempt with no time between, so that refused attempt must not hold up
  // the survivor.
  EXPECT_TRUE(throwFrom(survivor));
  RunFor(1);
  EXPECT_FALSE(throwFrom(survivor)) << "1 s after the last throw";
  // Together with the second above this makes 3.1 s since the last real throw, but just 2.1 s
  // since the refused attempt.
  RunFor(2.1);
  EXPECT_TRUE(throwFrom(survivor)) << "3 s after the last throw";
  // The cooldown has to be over again, so that death alone explains the refusal below.
  RunFor(3);
  survivor.Alive = false;
  EXPECT_FALSE(throwFrom(survivor)) << "a dead survivor";
}

// The arguments of PlayAudio after the clip are the volume, the spatial blend, the maximum
// distance and whether the rolloff is linear; the checks on the first source read the last three
// back.
TEST_F(AvatarEffects, TheSoundPoolGrowsWhenEverySourceIsBusyAndNeverShrinks) {
  Player_Controller& pc = Create({});
  audio::ClipRef clip = hub()->Sound->HealSound;
  ASSERT_TRUE(clip);
  auto sources = [&] { return pc.gameObject().GetComponentsInChildren<audio::Source>().size(); };
  size_t before = sources();
  // No time passes between the four plays, so a source taken by one is still busy for the next.
  // The first play uses the existing source and the other three add one each.
  for (int i = 0; i < 4; ++i) pc.PlayAudio(clip, 0.5f, 1, 5, true);
  EXPECT_EQ(sources(), before + 3) << "one source of the resource, three added";
  audio::Source* first = pc.gameObject().GetComponent<audio::Source>();
  EXPECT_EQ(first->spatialBlend, 1);
  EXPECT_EQ(first->rolloff, audio::Rolloff::Linear);
  EXPECT_EQ(first->maxDistance, 5);
  // Waits just past the clip's end, so that the sources are free and the next play has no need to
  // add one.
  RunFor(clip->Length() + 0.1);
  pc.PlayAudio(clip, 0.5f, 1, 5, false);
  EXPECT_EQ(sources(), before + 3);
  // The first source was linear before, so this shows that it is the one reused and that a new
  // play overwrites its old settings.
  EXPECT_EQ(first->rolloff, audio::Rolloff::Logarithmic);
}

// Moves the listening point to distances on both sides of an event's reach and reads the mixer's
// record of plays. A sound out of reach must leave no record at all, not a silent one.
TEST_F(AvatarEffects, SoundEventsPlayUpToTheirDistanceFromTheListener) {
  Player_Controller& pc = Create({});
  audio::Mixer& mixer = audio::MixerOf(*world);
  ASSERT_TRUE(hub()->Camera->AL);
  engine::GameObject& ear = *hub()->Camera->AL;
  // The camera stays 30 away, beyond every reach tested here, so a sound can be heard only if the
  // distance is taken from the listening point.
  hub()->Camera->gameObject().SetPosition(pc.gameObject().Position() + engine::Vec3{0, 0, -30});
  const struct {
    float distance;
    bool heard;
  } cases[] = {{9, true}, {9.5f, false}, {3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    ear.SetPosition(pc.gameObject().Position() + engine::Vec3{0, 0, -c.distance});
    // Drops the plays of the previous row, which would otherwise be counted again.
    mixer.ClearPlays();
    pc.Foot();
    ASSERT_EQ(mixer.Plays().size(), c.heard ? 1u : 0u);
    if (c.heard) {
      EXPECT_EQ(mixer.Plays()[0].clip, hub()->Sound->HumanFootSound->path);
    }
  }
  // 8.5 lies between the two reaches: a footstep would still be heard here, as the row at 9 shows,
  // but a jump is not.
  ear.SetPosition(pc.gameObject().Position() + engine::Vec3{0, 0, -8.5f});
  mixer.ClearPlays();
  pc.Jumpsound();
  EXPECT_TRUE(mixer.Plays().empty()) << "the other events reach 8";
}

// The camera stands far in front of the stage (a zombie's 9.85 from its avatar, a
// spectator's 11 from the play plane); the sounds are measured from its listening point.
TEST_F(AvatarEffects, EachSideHearsTheAvatarsAroundTheListeningPointNotTheCamera) {
  audio::Mixer& mixer = audio::MixerOf(*world);
  CameraControll& camera = *hub()->Camera;
  // In all three rows the camera itself is too far away to hear the sound: about 10.2 from the
  // avatar for the zombie, 11.1 for the spectator and 10.9 for the survivor. Measuring from the
  // camera would therefore leave the record empty.
  const struct {
    const char* who;
    bool zombie, spectating;
    engine::Vec3 camera;  // from the heard avatar
  } cases[] = {
      {"a zombie player hears its own attack", true, false, {0, 2.5f, -9.85f}},
      {"a spectator hears the avatar it follows", false, true, {0, 1.5f, -11}},
      {"a survivor hears a footstep 6 away", false, false, {-6, 1.5f, -9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    Player_Controller& heard = Create({.zombie = c.zombie, .name = "Heard"});
    // The viewer's own avatar: the heard one for a zombie, none for a spectator, and for a
    // survivor a second avatar created 6 to the left.
    Player_Controller* own = c.spectating ? nullptr : &heard;
    if (!c.zombie && !c.spectating)
      own = &Create({.name = "Own"}, heard.gameObject().Position() - kFloor + engine::Vec3{-6, 0, 0});
    // A player's camera has its own avatar as target and follows nobody. A spectator's has no
    // target and follows the heard avatar.
    camera.Target = own && own != &heard ? &own->gameObject() : own ? &heard.gameObject() : nullptr;
    camera.Follow = c.spectating ? &heard : nullptr;
    // Puts the listening point at the target or the followed avatar. It must come after both
    // fields are set, and before the sound is played.
    camera.ALUpdate();
    camera.gameObject().SetPosition(heard.gameObject().Position() + c.camera);
    mixer.ClearPlays();
    if (c.zombie)
      heard.Attackstartsound();
    else
      heard.Foot();
    EXPECT_EQ(mixer.Plays().size(), 1u);
    // Removes this row's avatars and lets a frame pass, so that the next row starts without them.
    engine::Destroy(&heard.gameObject());
    if (own && own != &heard) engine::Destroy(&own->gameObject());
    Frames(1);
  }
}

TEST_F(AvatarEffects, AFarAvatarIsHeardQuieterAndToItsSideFromTheCamerasListeningPoint) {
  Player_Controller& near = Create({.name = "Near"});
  Player_Controller& far = Create({.name = "Far"}, {3, 0, 0});
  CameraControll& camera = *hub()->Camera;
  camera.Target = &near.gameObject();
  camera.ALUpdate();  // the listening point goes to the followed avatar
  // Halfway between the two avatars in x, so the camera is equally far from both, about 5.3.
  // Measured from here they would be equally loud, and the volume check below would fail.
  camera.gameObject().SetPosition(near.gameObject().Position() + engine::Vec3{1.5f, 1, -5});
  audio::Mixer& mixer = audio::MixerOf(*world);
  mixer.ClearPlays();
  // The order matters: the records are read by index, near first and far second.
  near.Foot();
  far.Foot();
  ASSERT_EQ(mixer.Plays().size(), 2u);
  const audio::PlayRecord& nearPlay = mixer.Plays()[0];
  const audio::PlayRecord& farPlay = mixer.Plays()[1];
  // At the listening point there is no loss by distance, so just the source volume and the
  // listener volume remain.
  EXPECT_FLOAT_EQ(nearPlay.heardVolume, nearPlay.volume * mixer.ListenerVolume());
  EXPECT_GT(farPlay.heardVolume, 0);
  EXPECT_LT(farPlay.heardVolume, nearPlay.heardVolume * 0.6f);
  EXPECT_NEAR(nearPlay.pan, 0, 1e-4);
  EXPECT_GT(farPlay.pan, 0.5f) << "to the right of the listener";
}

// The table lets states run to their end; the part after it also cuts two heals short, because the
// flag has to fall on an early exit as well.
TEST_F(AvatarEffects, ExitBehavioursLowerTheFlagOfTheStateLeft) {
  const struct {
    const char* what;
    bool zombie;
    const char* raise;
    double seconds;
  } cases[] = {
      {"a jump", false, "Jump", 0.9},
      {"a hit", false, "Hit", 0.5},
      {"a grab", true, "Attack", 1.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    animation::Animator& ani = *Bot({.zombie = c.zombie}).ani;
    ani.SetBool(c.raise, true);
    Frames(2);
    // Confirms that the flag is still up while the state plays, so that the false below comes from
    // leaving the state.
    EXPECT_TRUE(ani.GetBool(c.raise));
    RunFor(c.seconds);
    EXPECT_FALSE(ani.GetBool(c.raise));
    EXPECT_EQ(ani.CurrentState(), "Idle");
  }
  animation::Animator& ani = *Bot({}).ani;
  ani.SetInteger("MotionType", 5);
  RunFor(0.7);
  EXPECT_EQ(ani.GetInteger("MotionType"), 0) << "a pick-up ends in the normal motion";
  ani.SetBool("Heal", true);
  Frames(2);
  ASSERT_EQ(ani.CurrentState(), "Heal");
  ani.SetBool("Hit", true);  // a hit cuts the heal short
  Frames(1);
  EXPECT_FALSE(ani.GetBool("Heal"));
  ani.SetBool("Heal2", true);
  // Heal2 was requested during the hit; this gives the hit time to end and Heal2 time to start.
  RunFor(0.5);
  ASSERT_EQ(ani.CurrentState(), "Heal2");
  ani.SetBool("Hit", true);
  Frames(1);
  EXPECT_FALSE(ani.GetBool("Heal2"));
}

// The sensor keeps no count of the grounds it touches. One that leaves sets isLand to false even
// though the floor is still there, and the floor's next contact sets it back. Code that reads
// isLand can thus see false for one physics step under a standing avatar.
TEST_F(AvatarEffects, TheGroundSensorFallsFalseWhenAGroundLeavesUntilAnotherStays) {
  Player_Controller& pc = Create({});
  engine::GameObject& plate = world->CreateObject("Plate");
  plate.SetLayer(kLandLayer);
  plate.SetPosition(kFloor);
  plate.AddComponent<engine::BoxCollider>().SetSize({1, 0.1f, 1});
  RunFor(0.2);
  ASSERT_TRUE(pc.Land->isLand);
  plate.SetPosition(kFloor + engine::Vec3{0, 0, 50});
  // Single physics steps are run by hand here, because the false value lasts for just one of them.
  world->Step(engine::World::kFixedDeltaTime);
  EXPECT_FALSE(pc.Land->isLand) << "the plate left after the floor stayed";
  world->Step(engine::World::kFixedDeltaTime);
  EXPECT_TRUE(pc.Land->isLand);
}

// Moves one trigger between 20 away and the avatar's place, which makes the sensor see it enter
// and leave.
TEST_F(AvatarEffects, TheLadderSensorClimbsFromAnyMotionAndLeavesOthersAlone) {
  Player_Controller& pc = Create({});
  engine::GameObject& ladder = world->CreateObject("Ladder");
  ladder.SetTag("Obj_Ladder");
  auto& rungs = ladder.AddComponent<engine::BoxCollider>();
  rungs.SetTrigger(true);
  // The box is 3 high and is placed with its centre 1.5 above the floor, so it reaches from the
  // floor to 3 above it.
  rungs.SetSize({1, 3, 1});
  ladder.SetPosition(kFloor + engine::Vec3{0, 1.5f, 20});
  pc.motionType = AvatarMotion::Sit;
  ladder.SetPosition(kFloor + engine::Vec3{0, 1.5f, 0});
  Frames(2);
  EXPECT_EQ(pc.motionType, AvatarMotion::Ladder);
  ladder.SetPosition(kFloor + engine::Vec3{0, 1.5f, 20});
  Frames(2);
  // The avatar sat before it climbed: leaving the ladder gives none and does not restore the
  // earlier motion.
  EXPECT_EQ(pc.motionType, AvatarMotion::none);
  ladder.SetPosition(kFloor + engine::Vec3{0, 1.5f, 0});
  Frames(2);
  // Set while the avatar is still on the ladder and with no step before the ladder moves away, so
  // the exit finds a motion other than Ladder.
  pc.motionType = AvatarMotion::Fall;
  ladder.SetPosition(kFloor + engine::Vec3{0, 1.5f, 20});
  world->Step(engine::World::kFixedDeltaTime);
  EXPECT_EQ(pc.motionType, AvatarMotion::Fall) << "leaving a ladder only ends a climb";
  Player_Controller& bot = Bot({}, {3, 0, 0});
  ladder.SetPosition(kFloor + engine::Vec3{3, 1.5f, 0});
  Frames(2);
  EXPECT_EQ(bot.motionType, AvatarMotion::none) << "bots climb by their own decision";
}

}  // namespace
}  // namespace avatar_test
