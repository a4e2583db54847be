// The content readers' refusals, and the shipped content the avatars rely on.
#include <gtest/gtest.h>

#include "animation_scene.h"

namespace animation_test {
namespace {

// In each case the last text given is the faulty one and those before it are good, so the single
// error expected must come from the fault under test.
TEST(Content, MalformedTextIsRefusedWholeWithItsLine) {
  struct Case {
    const char* what;
    std::string skeleton, clips, controller;  // empty: not loaded
  };
  const std::string ok = "clip still length 1\nend\n";
  const std::string bones = "bone Hip at 0 1 0 attach Hip\n";
  // A controller that is good by itself. Cases append one line to it, so that line alone can be
  // the reason for the refusal.
  const std::string state = "param bool Go 0\nparam int Mode 0\nstate Idle clip still length 1 loop 1\n";
  const Case cases[] = {
      {"a bone twice", "bone Hip at 0 1 0\nbone Hip at 0 2 0\n", "", ""},
      {"no bones", "# nothing\n", "", ""},
      {"a key on a bone not in the skeleton", bones, "clip a length 1\nkey Tail 0 pos 0 0 0 rot 0 0 0\nend\n", ""},
      {"keys out of order", bones,
       "clip a length 1\nkey Hip 0.5 pos 0 0 0 rot 0 0 0\nkey Hip 0.2 pos 0 0 0 rot 0 0 0\nend\n", ""},
      {"an event after the end", bones, "clip a length 1\nevent 1.5 Foot\nend\n", ""},
      {"a clip without end", bones, "clip a length 1\n", ""},
      {"an unknown clip", bones, ok, "state Idle clip missing length 1 loop 1\n"},
      {"true on an int", bones, ok, state + "transition Idle Idle when Mode true\n"},
      {"greater on a bool", bones, ok, state + "transition Idle Idle when Go greater 1\n"},
      {"a transition that would always fire", bones, ok, state + "transition Idle Idle\n"},
      {"an unknown state", bones, ok, state + "transition Idle Run when Go true\n"},
      {"a second parameter of a name", bones, ok, state + "param float Go 1\n"},
      {"a bool that is 2", bones, ok, "param bool Go 2\nstate Idle clip still length 1 loop 1\n"},
      {"no states", bones, ok, "param bool Go 0\n"},
      // Found by fuzzing: an int parameter's start value outside int.
      {"an int beyond int", bones, ok,
       "param int Mode 77777777777777777777777777777777770\nstate Idle clip still length 1 loop 1\n"},
      {"an int below int", bones, ok, "param int Mode -2147483904\nstate Idle clip still length 1 loop 1\n"},
  };
  // A fresh world for each case keeps the content and the errors of one case out of the next.
  for (const Case& c : cases) {
    engine::World world;
    engine::World::Scope scope(world);
    std::vector<std::string> errors;
    world.SetLogSink([&](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    animation::Library& library = animation::LibraryOf(world);
    bool read = library.LoadSkeleton(c.skeleton);
    // After a refusal the later texts are not read, since they would be checked against content
    // that did not load and could add errors of their own.
    if (!c.clips.empty()) read = read && library.LoadClips(c.clips);
    if (!c.controller.empty()) read = read && library.LoadController("Bad", c.controller);
    EXPECT_FALSE(read) << c.what;
    // An assert rather than an expect, because errors[0] is read right after it.
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find("animation/"), std::string::npos) << errors[0];
    if (!c.controller.empty()) {
      // A refused controller must not be left behind half read under its name.
      EXPECT_FALSE(library.FindController("Bad")) << c.what;
    }
  }
}

// The test loads no text itself: the library of a plain world already holds the shipped skeleton,
// clips and controllers. Renaming a bone, clip, parameter or state in that content breaks this
// test.
TEST(Content, TheAvatarControllersDriveTheSharedSkeletonOfTheLook) {
  engine::World world;
  animation::Library& library = animation::LibraryOf(world);
  auto skeleton = library.GetSkeleton();
  ASSERT_TRUE(skeleton);
  // Bone name first, then the object it moves. The two can differ: LHand drives the object
  // LeftHand.
  const std::pair<const char*, const char*> attach[] = {
      {"Head", "Head"}, {"Spine", "Spine"}, {"Hip", "Hip"}, {"LHand", "LeftHand"}, {"RHand", "RightHand"}};
  for (auto [bone, object] : attach) {
    int i = skeleton->Find(bone);
    // An unknown name gives a negative index, so this has to stop the test before the index is
    // used below.
    ASSERT_GE(i, 0) << bone;
    EXPECT_EQ(skeleton->bones[i].attach, object);
  }
  for (const char* clip : {"idle", "run", "jump", "fall", "climb", "sit", "pickup", "hit", "attack", "heal", "die"})
    EXPECT_TRUE(library.FindClip(clip)) << clip;

  using animation::ParameterType;
  // Both controllers must have all of these with the same types. The type counts as much as the
  // name, because setting a parameter through the wrong type changes nothing.
  const std::pair<const char*, ParameterType> parameters[] = {
      {"Alive", ParameterType::Bool},     {"Hit", ParameterType::Bool},   {"Jump", ParameterType::Bool},
      {"Attack", ParameterType::Bool},    {"Heal", ParameterType::Bool},  {"Heal2", ParameterType::Bool},
      {"MotionType", ParameterType::Int}, {"Speed", ParameterType::Float}};
  struct Side {
    const char* controller;
    std::vector<std::pair<const char*, const char*>> behaviours;  // state, behaviour
  };
  const Side sides[] = {
      {"Human",
       {{"Jump", "Ani_JumpExit"},
        {"Hit", "Ani_HitExit"},
        {"Pickup", "Ani_Pickup"},
        {"Heal", "Ani_Heal_Exit"},
        {"Heal2", "Ani_Heal2_Exit"}}},
      {"Zombie",
       {{"Jump", "Ani_JumpExit"}, {"Hit", "Ani_HitExit"}, {"Pickup", "Ani_Pickup"}, {"Attack", "Ani_Zombie_Attack"}}},
  };
  for (const Side& side : sides) {
    auto controller = library.FindController(side.controller);
    ASSERT_TRUE(controller) << side.controller;
    for (auto [name, type] : parameters) {
      int i = controller->FindParameter(name);
      ASSERT_GE(i, 0) << side.controller << " " << name;
      EXPECT_EQ(controller->parameters[i].Type(), type) << name;
    }
    for (auto [state, behaviour] : side.behaviours) {
      int i = controller->FindState(state);
      ASSERT_GE(i, 0) << side.controller << " " << state;
      // Compares the whole list, so a second behaviour on the state fails as well as a missing
      // one.
      EXPECT_EQ(controller->states[i].behaviours, std::vector<std::string>{behaviour}) << state;
    }
  }
  EXPECT_FALSE(library.FindController("../Human")) << "controller names name no paths";
}

// Flags raised by actions fall back when their animation ends; this is what the avatar's
// exit behaviours will do with the shipped controllers.
class LowerFlag : public animation::StateBehaviour {
 public:
  explicit LowerFlag(std::string flag) : flag_(std::move(flag)) {}
  // Runs while the state is being left. A flag still up after that could send the state machine
  // back into the same state.
  void OnStateExit(animation::Animator& animator) override { animator.SetBool(flag_, false); }

 private:
  std::string flag_;
};

// Two separate worlds stand for two machines. Only the exported parameter bytes pass between them,
// and each side runs its own state machine on them.
TEST(Content, ARemoteAvatarFollowsTheOwnersParameters) {
  engine::World owner("owner"), remote("remote");
  auto avatar = [](engine::World& world) -> animation::Animator& {
    // The scope ends with the lambda, but the animator lives on in its world, so the returned
    // reference stays usable.
    engine::World::Scope scope(world);
    animation::Library& library = animation::LibraryOf(world);
    // Registered before the controller is set. Hit is the one state this test leaves by its
    // animation's end, so its behaviour is the one supplied here.
    library.RegisterBehaviour("Ani_HitExit", [] { return std::make_unique<LowerFlag>("Hit"); });
    auto& animator = world.CreateObject("Player").AddComponent<animation::Animator>();
    animator.SetController(library.FindController("Human"));
    return animator;
  };
  animation::Animator& mine = avatar(owner);
  animation::Animator& theirs = avatar(remote);
  mine.SetInteger("MotionType", 2);
  mine.SetFloat("Speed", 1);
  ASSERT_TRUE(theirs.ApplyBytes(mine.ExportBytes()));
  // The bytes change parameters and not the state; the step lets the remote state machine act on
  // them and reach Sit.
  remote.Step(0.1);
  EXPECT_EQ(theirs.GetInteger("MotionType"), 2);
  EXPECT_EQ(theirs.CurrentState(), "Sit");

  mine.SetBool("Hit", true);
  mine.SetInteger("MotionType", 0);
  owner.Step(0.1);
  EXPECT_EQ(mine.CurrentState(), "Hit");
  // One second outlasts the hit animation. Its exit lowers Hit, and with MotionType at 0 and Speed
  // still at 1 the avatar goes on to Run.
  owner.RunFor(1);
  EXPECT_FALSE(mine.GetBool("Hit")) << "lowered when the hit animation ended";
  EXPECT_EQ(mine.CurrentState(), "Run");

  mine.SetBool("Alive", false);
  // Exported without stepping the owner first: the snapshot reads the parameters as they stand
  // now. The remote, last seen in Sit, goes to Die in one step without having shown Hit or Run.
  ASSERT_TRUE(theirs.ApplyBytes(mine.ExportBytes()));
  remote.Step(0.1);
  EXPECT_FALSE(theirs.GetBool("Alive"));
  EXPECT_EQ(theirs.CurrentState(), "Die");
}

}  // namespace
}  // namespace animation_test
