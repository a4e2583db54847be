#pragma once
// The local player's controls as the areas below them use them; offered by ControllManager
// through the hub.
#include "platform/engine.h"

class LocalControls {
 public:
  // The local player's avatar object while it plays; null otherwise.
  virtual engine::GameObject* LocalAvatar() const = 0;
  // The avatar died: the controls forget it and the player watches.
  virtual void ForgetLocalAvatar() = 0;
  virtual void WatchAsSpectator() = 0;
  // The on-screen controls of a side (the numbers the joystick panel takes).
  virtual void ShowJoystick(int controls) = 0;
  // Speed-ups: the escape boost after a grab, the zombie's speed-up for `seconds`.
  virtual void BoostEscape(float boost) = 0;
  virtual void SpeedUpZombie(float seconds) = 0;
  // The wait before the next jump.
  virtual void SetJumpRest(float seconds) = 0;
  // Starts the fall check over (the avatar stands again).
  virtual void ResetFallCheck() = 0;

 protected:
  ~LocalControls() = default;
};

// The local controls of the current world's hub; null outside scene 1 or while none is bound.
LocalControls* CurrentControls();
