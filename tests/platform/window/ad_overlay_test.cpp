// The rewarded video in the window: a full-screen placeholder for the video's length whose
// close button skips it, and which no tap goes through.
#include "platform/window/ad_overlay.h"

#include <gtest/gtest.h>

#include "platform/ads.h"
#include "platform/window/input_router.h"

namespace window {
namespace {

using Phase = PointerEvent::Phase;

// Fixed metric of half the font size per byte, so layout needs no installed font: 9 bytes at size
// 20 measure 90.
float Width(std::string_view text, int size, bool) { return static_cast<float>(text.size() * size) / 2; }

class AdOverlayTest : public ::testing::Test {
 protected:
  AdOverlayTest() : service(world.AddService<ads::Service>(world, ads::Timing{0.1, 5.0, 2.0})) {
    service.Initialize("local-test-0000000000000000~0000000000");
    service.Rewarded().onRewarded = [this] { ++rewarded; };
    service.Rewarded().onClosed = [this] { ++closed; };
    auto& o = world.CreateObject("Button");
    button = &o.AddComponent<widgets::Button>();
    // Fills the whole reference screen around the origin, so a tap the overlay lets through shows
    // up in clicks wherever it lands.
    button->SetSize(1280, 720);
    button->AddOnClick(widgets::Action(std::function<void()>([this] { ++clicks; })));
  }
  // Dispatches directly instead of queueing, so a widget click is counted before this returns.
  void Tap(engine::Vec2 at) {
    for (Phase phase : {Phase::Began, Phase::Ended}) {
      InputEvent e;
      e.pointer = {phase, at, 0};
      router.Dispatch(world, e);
    }
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  void ShowVideo() {
    ASSERT_TRUE(service.Rewarded().Load("local-test-0000000000000000/0000000001"));
    // The ad needs world time to load before Show can answer Started.
    world.RunFor(0.2, 0.1);
    ASSERT_EQ(service.Rewarded().Show(), ads::ShowResult::Started);
  }
  engine::Vec2 CloseCentre() {
    widgets::Rect r = AdCloseRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  // Must stay declared before service and router: members initialise in declaration order, and
  // both references are obtained from the world.
  engine::World world{"ads"};
  ads::Service& service;
  InputRouter& router = InputRouterOf(world);
  widgets::Button* button = nullptr;
  int clicks = 0, rewarded = 0, closed = 0;
};

TEST_F(AdOverlayTest, CoversTheScreenWithTheSecondsLeftWhileTheVideoPlays) {
  EXPECT_TRUE(AdOverlay(world, Width).empty());
  ShowVideo();
  std::vector<DrawItem> items = BuildDrawList(world, Width);
  std::vector<DrawItem> overlay = AdOverlay(world, Width);
  // The overlay is the tail of the full list, so its first item sits at the difference of the
  // sizes: 7 items with 4 of overlay give index 3.
  ASSERT_GT(items.size(), overlay.size()) << "the button is drawn too";
  // Painted last, above every widget, starting with an opaque backdrop over the whole screen.
  const DrawItem& cover = items[items.size() - overlay.size()];
  ASSERT_EQ(cover.kind, DrawItem::Kind::Sprite);
  EXPECT_EQ(SurfaceFor(cover.sprite).top.a, 1);
  EXPECT_EQ(SurfaceFor(cover.sprite).bottom.a, 1);
  EXPECT_GE(cover.rect.width, 1280);
  EXPECT_GE(cover.rect.height, 720);
  EXPECT_EQ(items.back().text, overlay.back().text);
  // Rebuilds the overlay on each call, so it reads the countdown as it stands now.
  auto says = [&](const std::string& text) {
    for (const DrawItem& i : AdOverlay(world, Width))
      if (i.kind == DrawItem::Kind::Text && i.text == text) return true;
    return false;
  };
  EXPECT_TRUE(says("Video 5 s"));
  // About 2.95 of the 5 seconds remain, which the label shows as 3.
  world.RunFor(2.05, 0.1);
  EXPECT_TRUE(says("Video 3 s"));
  // Brings the total to about 5.15 seconds, just past the end.
  world.RunFor(3.1, 0.1);
  EXPECT_TRUE(AdOverlay(world, Width).empty()) << "gone when the video has played";
  EXPECT_EQ(rewarded, 1);
}

TEST_F(AdOverlayTest, OnlyTheCloseButtonActsAndItSkipsTheVideo) {
  ShowVideo();
  Tap({0, 0});
  EXPECT_EQ(clicks, 0) << "the button under the video";
  world.Step(0.1);
  EXPECT_TRUE(service.Rewarded().IsShowing());
  Tap(CloseCentre());
  world.Step(0.1);
  EXPECT_FALSE(service.Rewarded().IsShowing());
  EXPECT_EQ(closed, 1);
  // Skipping closes the ad without granting the reward.
  EXPECT_EQ(rewarded, 0);
  // The same point as the first tap, so only the overlay's absence explains the click.
  Tap({0, 0});
  EXPECT_EQ(clicks, 1) << "taps reach the game again";
}

}  // namespace
}  // namespace window
