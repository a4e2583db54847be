#pragma once
// A label listing the players: those who entered the match (their presences), or the two
// sides of the round with their avatars. Refreshed on the first physics step after it is
// switched on and every 3 s after that.
#include <string>

#include "platform/engine.h"
#include "platform/widgets.h"

class UserList : public engine::Component {
 public:
  static constexpr float kRefreshSeconds = 3;

  engine::Ref<widgets::Label> label;
  engine::Ref<engine::GameObject> ListBack;  // the list's background
  int UserlistUserView = 7;                  // presences needed before the joined players are listed
  bool Userlist = true;                      // true: the joined players; false: the two sides
  float time = 0;                            // seconds to the next refresh

  void OnEnable() override { time = 0; }
  void FixedUpdate() override;

 private:
  std::string JoinedPlayers();
  std::string Sides();
};
