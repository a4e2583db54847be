#pragma once
// Puts a panel where the current screen has room for it: one place in the lobby, another in
// the match (whose lower left holds the stick).
#include "platform/engine.h"

namespace app {

class ScreenPlacement : public engine::Component {
 public:
  engine::Ref<engine::GameObject> GamePanel;  // on during a match
  engine::Vec3 inLobby, inMatch;

  void Start() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place();
};

}  // namespace app
