/*
 * Moves its object between two spots as GamePanel turns on and off; an unset panel counts as the
 * lobby.
 */
#include "app/screen_placement.h"

namespace app {

void ScreenPlacement::Place() {
  engine::Vec3 at = GamePanel && GamePanel->ActiveSelf() ? inMatch : inLobby;
  if (gameObject().LocalPosition() != at) gameObject().SetLocalPosition(at);
}

}  // namespace app
