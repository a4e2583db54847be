#pragma once
// What the world's items and effects learn of, and do to, an avatar they touch, without
// knowing the avatars' class: Player_Controller offers it on the avatar's object, so a
// touched object answers GetComponent<AvatarContact>().
#include <string>

#include "core/player_team.h"
#include "platform/engine.h"

class AvatarContact {
 public:
  virtual PlayerTeam ContactSide() const = 0;
  // Owned on this client (a bot: while this client is the room's master).
  virtual bool OwnedHere() const = 0;
  virtual bool IsBot() const = 0;
  virtual bool IsAlive() const = 0;
  virtual engine::GameObject& AvatarObject() const = 0;
  // Fire `name` (the thrower's name and view id) burns the avatar.
  virtual void Burn(const std::string& name, int id) = 0;
  // Shows the zombie's speed-up on every client.
  virtual void AnnounceSpeedUp() = 0;

 protected:
  ~AvatarContact() = default;
};
