// Letterbox mapping, frame pacing, the text cache and font lookup: the window's parts that
// need no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/window.h"
#include "platform/window/font_locator.h"
#include "platform/window/letterbox.h"
#include "platform/window/text_cache.h"

namespace window {
namespace {

struct LetterboxCase {
  int w, h;
  float scale, barX, barY;
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, MapsReferenceCornersToTheCentredViewportAndBack) {
  const LetterboxCase c = GetParam();
  Letterbox box(c.w, c.h);
  EXPECT_FLOAT_EQ(box.Scale(), c.scale);
  engine::Vec2 topLeft = box.ToPixels(engine::Vec2{-640, 360});
  engine::Vec2 bottomRight = box.ToPixels(engine::Vec2{640, -360});
  EXPECT_FLOAT_EQ(topLeft.x, c.barX);
  EXPECT_FLOAT_EQ(topLeft.y, c.barY);
  EXPECT_FLOAT_EQ(bottomRight.x, static_cast<float>(c.w) - c.barX);
  EXPECT_FLOAT_EQ(bottomRight.y, static_cast<float>(c.h) - c.barY);

  engine::Vec2 back;
  ASSERT_TRUE(box.ToReference(box.ToPixels(engine::Vec2{100, -50}).x, box.ToPixels(engine::Vec2{100, -50}).y, back));
  EXPECT_NEAR(back.x, 100, 1e-3);
  EXPECT_NEAR(back.y, -50, 1e-3);
  // A rectangle's lower-left corner becomes its top-left one in pixels.
  PixelRect r = box.ToPixels(widgets::Rect{0, 0, 100, 50});
  EXPECT_FLOAT_EQ(r.x, c.barX + 640 * c.scale);
  EXPECT_FLOAT_EQ(r.y, c.barY + 310 * c.scale);
  EXPECT_FLOAT_EQ(r.width, 100 * c.scale);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, LetterboxTest,
                         ::testing::Values(LetterboxCase{1280, 720, 1, 0, 0}, LetterboxCase{2560, 1440, 2, 0, 0},
                                           LetterboxCase{1280, 800, 1, 0, 40}, LetterboxCase{1920, 720, 1, 320, 0},
                                           LetterboxCase{640, 720, 0.5f, 0, 180}));

TEST(Letterbox, PointsOnTheBarsAreOffTheReferenceScreen) {
  Letterbox box(1920, 720);
  engine::Vec2 p;
  EXPECT_FALSE(box.ToReference(100, 360, p));   // left bar
  EXPECT_FALSE(box.ToReference(1800, 360, p));  // right bar
  EXPECT_TRUE(box.ToReference(960, 360, p));
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, 0, 1e-3);
}

// A clock that only moves when the pacer sleeps or the test says so.
struct FakeTime {
  double now = 10;
  std::vector<double> sleeps;
  FramePacer Pacer() {
    return FramePacer([this] { return now; }, [this](double s) { sleeps.push_back(s), now += s; });
  }
};

TEST(FramePacer, SleepsToHoldTheTargetRateAndMeasuresTheFrame) {
  FakeTime t;
  FramePacer pacer = t.Pacer();
  EXPECT_DOUBLE_EQ(pacer.Next(0), 1.0 / 60);  // unset rate: 60
  t.now += 0.004;                             // a quick frame waits for its slot
  EXPECT_NEAR(pacer.Next(0), 1.0 / 60, 1e-9);
  ASSERT_EQ(t.sleeps.size(), 1u);
  EXPECT_NEAR(t.sleeps[0], 1.0 / 60 - 0.004, 1e-9);
  t.now += 0.001;
  EXPECT_NEAR(pacer.Next(30), 1.0 / 30, 1e-9);  // the app's own rate
}

TEST(FramePacer, ClampsALongStallAndDoesNotRushAfterIt) {
  FakeTime t;
  FramePacer pacer = t.Pacer();
  pacer.Next(60);
  t.now += 3;  // the window was dragged, the machine slept...
  EXPECT_DOUBLE_EQ(pacer.Next(60), engine::World::kMaxFrameDelta);
  t.sleeps.clear();
  t.now += 0.001;
  pacer.Next(60);
  EXPECT_EQ(t.sleeps.size(), 1u);  // the next frame still keeps its pace
}

TEST(TextCache, UnchangedTextIsNotMadeAgainAndStaleEntriesAreDropped) {
  std::multiset<int> dropped;
  TextCache<int> cache([&](int& v) { dropped.insert(v); }, 1);
  int made = 0;
  auto make = [&](const TextKey&) { return ++made; };
  TextKey a{"Start", 26, 0xffffff, false}, b{"Start", 26, 0xff0000, false}, c{"Start", 30, 0xffffff, false};
  EXPECT_EQ(cache.Get(a, make), 1);
  EXPECT_EQ(cache.Get(b, make), 2);  // another colour is another texture
  EXPECT_EQ(cache.Get(c, make), 3);  // and so is another size
  EXPECT_EQ(cache.MadeThisFrame(), 3);
  cache.EndFrame();
  EXPECT_EQ(cache.Get(a, make), 1);
  EXPECT_EQ(cache.MadeThisFrame(), 0);
  cache.EndFrame();
  EXPECT_EQ(dropped, (std::multiset<int>{2, 3}));  // unused for a whole frame
  EXPECT_EQ(cache.Size(), 1u);
}

TEST(FontLocator, PrefersTheSettingThenTheSystemListThenFontconfig) {
  unsetenv("HORDE_FONT");
  std::set<std::string> files = {"/my/font.ttf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                 "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "/fc/answer.otf"};
  auto exists = [&](const std::string& p) { return files.count(p) > 0; };
  auto fc = [] { return std::string("/fc/answer.otf"); };
  EXPECT_EQ(FindFont("/my/font.ttf", exists, fc), "/my/font.ttf");
  EXPECT_EQ(FindFont("/missing.ttf", exists, fc), "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
  EXPECT_EQ(BoldFontBeside("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", exists),
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
  files = {"/fc/answer.otf"};
  EXPECT_EQ(FindFont("", exists, fc), "/fc/answer.otf");
  files.clear();
  EXPECT_EQ(FindFont("", exists, fc), "");  // none at all: the caller draws boxes
  EXPECT_EQ(BoldFontBeside("/fonts/Plain.ttf", exists), "");
}

}  // namespace
}  // namespace window
