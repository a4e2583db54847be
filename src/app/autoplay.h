#pragma once
// Plays the game unattended, as a user would: once a second it looks at the screen and taps
// what a player would tap. It names itself in the first-nickname window with a name from
// the bot-name list, closes a dialog that waits for its button, and presses the lobby's
// Start once. Taps go through the widgets' hit test, so a covered button is not reached.
// In play it holds the stick, as a thumb would, walking its avatar one way and then the other,
// and taps the jump button now and then; without an avatar it lets the stick go. A survivor
// looks ten times a second for what to do with the floor items (app/autoplay_actions.h); while
// that holds the stick, the walk and the jumps leave it alone.
#include "app/autoplay_actions.h"
#include "platform/engine.h"

class Autoplay : public engine::Component {
 public:
  static constexpr double kPollSeconds = 1;
  // The first Start comes this long after the scene began, at a fixed point of the simulated
  // clock: a nickname answer that takes a little longer does not move the round.
  static constexpr double kStartAfter = 6;
  static constexpr int kWalkPolls = 4;  // polls before the walk turns round
  static constexpr int kJumpPolls = 5;  // polls between two jumps
  static constexpr double kActionPollSeconds = 0.1;

  void Start() override;
  // One look at the screen and at most one tap.
  void Act();
  // One look at what the local survivor could do with the items.
  void Steer();

  const engine::MethodTable& Methods() const override;

 private:
  bool NameSelf();
  bool CloseDialog();
  bool PressStart();
  void Walk();
  double startedAt_ = 0;
  bool started_ = false;
  engine::Ref<engine::GameObject> walking_;  // the avatar being walked
  int polls_ = 0;
  float walkedFrom_ = 0;
  AutoplayActions actions_;
  bool steering_ = false;  // the actions hold the stick
};
