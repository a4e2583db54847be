// How unattended play touches the screen: a finger on an item's screen point reaches the
// game's own tap detection, and neither a finger nor a button tap goes through a button on top.
#include "app/autoplay_taps.h"

#include <gtest/gtest.h>

#include "controls/controls_world.h"
#include "core/avatar_motion.h"
#include "platform/camera.h"
#include "platform/widgets.h"
#include "world/item_manager.h"
#include "world/item_resources.h"

namespace {

using engine::Vec3;

class AutoplayTaps : public TapWorld {
 protected:
  // The avatar stands on nothing: it must not come to count as falling, which refuses taps.
  void KeepStanding() {
    controll->FallChktime = 0;
    pc->motionType = AvatarMotion::none;
  }
  // A button of the interface, centred on a point of the input's screen.
  widgets::Button& ButtonOver(engine::Vec2 point, int depth = 0) {
    engine::GameObject& o = world.CreateObject("Button");
    o.SetLocalPosition({point.x - widgets::kReferenceWidth / 2.f, point.y - widgets::kReferenceHeight / 2.f, 0});
    auto& b = o.AddComponent<widgets::Button>();
    b.SetSize(120, 120);
    b.SetDepth(depth);
    return b;
  }
};

TEST_F(AutoplayTaps, AFingerOnAnItemPicksItUpUnlessAShownButtonCoversIt) {
  const struct {
    const char* what;
    bool button, shown;
    bool picked;
  } cases[] = {
      {"nothing over the item", false, false, true},
      {"a button over the item", true, true, false},
      {"a switched-off button over the item", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeepStanding();
    items->ItemList.clear();
    Vec3 at{0.5f, 0.8f, 0};
    engine::Ref<engine::GameObject> item = &FloorItem(3, at);
    Steps(1);
    Vec3 shown = camera->cam->WorldToScreenPoint(at);
    engine::Vec2 point{shown.x, shown.y};
    engine::GameObject* cover = c.button ? &ButtonOver(point).gameObject() : nullptr;
    if (cover) cover->SetActive(c.shown);
    EXPECT_EQ(autoplay::TapScreen(world, point), c.picked);
    Steps(3);  // the finger lands in one frame and lifts in the next
    EXPECT_EQ(!item, c.picked);
    EXPECT_EQ(items->ItemList.size(), c.picked ? 1u : 0u);
    if (item) engine::Destroy(item.Get());
    if (cover) engine::Destroy(cover);
    Steps(1);
  }
}

TEST_F(AutoplayTaps, AButtonIsTappedOnlyWhereNothingCoversIt) {
  int clicks = 0;
  widgets::Button& button = ButtonOver({300, 300});
  button.AddOnClick(widgets::Action([&clicks] { ++clicks; }));
  EXPECT_TRUE(autoplay::TapButton(world, button));
  EXPECT_EQ(clicks, 1);
  ButtonOver({330, 300}, 5);  // another one on top, over the first one's centre
  EXPECT_FALSE(autoplay::TapButton(world, button));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(autoplay::ShownButton(&button.gameObject()), &button);
  button.gameObject().SetActive(false);
  EXPECT_EQ(autoplay::ShownButton(&button.gameObject()), nullptr);
}

}  // namespace
