#include "platform/widgets.h"

namespace widgets {

bool Press(engine::World& world, std::string_view path) {
  engine::World::Scope scope(world);  // handlers reach the world's hub
  engine::GameObject* object = world.Find(path);
  if (!object) return false;
  auto* button = object->GetComponent<Button>();
  return button && button->Click();
}

Button* ButtonAt(engine::World& world, engine::Vec2 point) {
  Button* best = nullptr;
  for (engine::GameObject* root : world.Roots())
    for (Button* b : root->GetComponentsInChildren<Button>()) {
      if (!b->Enabled() || !b->IsEnabled() || !b->ScreenRect().Contains(point)) continue;
      // Later in the tree draws later: it wins a tie of depths.
      if (!best || b->Depth() >= best->Depth()) best = b;
    }
  return best;
}

}  // namespace widgets
