// The real window and sound backend, under SDL's display-less drivers.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/widgets.h"
#include "platform/window.h"
#include "platform/window/mixer_backend.h"
#include "platform/window/test_window.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace window {
namespace {

using testing_support::Bitmap;

TEST(SdlWindow, DrawsWidgetsThroughTheLetterboxAndRendersUnchangedTextOnce) {
  engine::World world("window");
  engine::World::Scope scope(world);
  auto window = OpenOffscreen(world, 1280, 800);  // 40 px bars above and below
  if (!window) GTEST_SKIP() << "no display and no offscreen SDL video driver with OpenGL 3.3";

  auto& red = world.CreateObject("Red");
  red.SetLocalPosition({-320, 0, 0});
  auto& sprite = red.AddComponent<widgets::Sprite>();
  sprite.SetSpriteName("no such sprite");  // a surface in a colour from the name...
  sprite.SetSize(640, 720);
  auto& plain = world.CreateObject("Plain");
  plain.SetLocalPosition({320, 0, 0});
  auto& right = plain.AddComponent<widgets::Sprite>();
  right.SetSpriteName("check_back");  // ...and a known light one
  right.SetSize(640, 720);
  right.SetColor({1, 0, 0, 1});  // tinted to red
  auto& label = world.CreateObject("Label").AddComponent<widgets::Label>();
  label.SetSize(600, 100);
  label.SetFontSize(60);
  label.SetColor({0, 0, 0, 1});
  label.SetText("[00ff00]Horde \xED\x98\xB8\xEB\x93\x9C \xE3\x83\x9B\xE3\x83\xBC\xE3\x83\x89");

  world.Step(engine::World::kHeadlessFrame);
  window->Present();
  FrameStats first = window->LastFrameStats();
  window->Present();
  FrameStats second = window->LastFrameStats();
  EXPECT_EQ(second.textRendered, 0);  // nothing changed: every text comes from the cache
  EXPECT_EQ(second.drawItems, first.drawItems);

  testing_support::TempDir dir;
  std::string path = dir.File("frame.bmp");
  ASSERT_TRUE(window->SaveScreenshot(path));
  Bitmap bmp;
  ASSERT_TRUE(bmp.ReadBmp(path));
  ASSERT_EQ(bmp.width, window->PixelWidth());
  ASSERT_EQ(bmp.height, window->PixelHeight());
  float s = static_cast<float>(bmp.width) / 1280.0f;
  int barY = static_cast<int>(40 * s);
  EXPECT_EQ(bmp.Rgb(bmp.width / 2, barY / 2), (std::array<int, 3>{0, 0, 0}));                      // the bar
  auto redPixel = bmp.Rgb(bmp.width - static_cast<int>(20 * s), barY + static_cast<int>(30 * s));  // the red half
  EXPECT_GT(redPixel[0], 200);
  EXPECT_LT(redPixel[1] + redPixel[2], 20);
  auto corner = bmp.Rgb(bmp.width - 1, barY);  // its corner is rounded: the backdrop shows
  EXPECT_LT(corner[0], 100);
  auto leftPixel = bmp.Rgb(10, bmp.height / 2);
  EXPECT_LT(leftPixel[0] - leftPixel[1], 100);  // not the red half's colour
  EXPECT_NE(leftPixel, (std::array<int, 3>{0, 0, 0}));

  if (first.textRendered == 0) GTEST_SKIP() << "no font installed: text is drawn as boxes";
  EXPECT_GE(first.textRendered, 1);
  // The green text lies across the middle of the screen, over both halves.
  int green = 0;
  for (int x = bmp.width / 4; x < bmp.width * 3 / 4; ++x)
    for (int y = bmp.height / 2 - static_cast<int>(30 * s); y < bmp.height / 2 + static_cast<int>(30 * s); ++y) {
      auto p = bmp.Rgb(x, y);
      if (p[1] > 200 && p[0] < 60 && p[2] < 60) ++green;
    }
  EXPECT_GT(green, 200);
}

// Labels that change every frame fill the text part of the atlas; it starts anew between
// frames, and what is drawn after stays right. The interface keeps to a few draw calls.
TEST(SdlWindow, ChangingTextOutlivesTheAtlasFillingUpAndBatchesIntoFewDrawCalls) {
  engine::World world("window");
  engine::World::Scope scope(world);
  auto window = OpenOffscreen(world, 1280, 720);
  if (!window) GTEST_SKIP() << "no display and no offscreen SDL video driver with OpenGL 3.3";
  std::vector<widgets::Label*> labels;
  for (int i = 0; i < 4; ++i) {
    auto& o = world.CreateObject("Label" + std::to_string(i));
    o.SetLocalPosition({0, 240 - 160.0f * static_cast<float>(i), 0});
    auto& label = o.AddComponent<widgets::Label>();
    label.SetSize(1200, 120);
    label.SetFontSize(90);
    labels.push_back(&label);
    auto& badge = world.CreateObject("Badge" + std::to_string(i)).AddComponent<widgets::Sprite>();
    badge.gameObject().SetLocalPosition({-560, 240 - 160.0f * static_cast<float>(i), 0});
    badge.SetSpriteName(i % 2 ? "coin" : "button");
    badge.SetSize(80, 80);
  }
  // A frame whose texts no longer fit draws them from textures of their own, a call each.
  int batched = 0;
  for (int frame = 0; frame < 60; ++frame) {
    for (size_t i = 0; i < labels.size(); ++i)
      labels[i]->SetText("[00ff00]WWWWWWWWWWWW " + std::to_string(frame * 4 + static_cast<int>(i)));
    world.Step(engine::World::kHeadlessFrame);
    window->Present();
    batched += window->LastFrameStats().interfaceDrawCalls == 1;
  }
  EXPECT_GT(batched, 50);
  if (window->LastFrameStats().textRendered == 0) GTEST_SKIP() << "no font installed: text is drawn as boxes";
  EXPECT_LT(window->LastFrameStats().textCached, 60);  // the atlas was emptied on the way

  testing_support::TempDir dir;
  ASSERT_TRUE(window->SaveScreenshot(dir.File("frame.bmp")));
  Bitmap bmp;
  ASSERT_TRUE(bmp.ReadBmp(dir.File("frame.bmp")));
  for (int i = 0; i < 4; ++i) {  // every line still shows its green glyphs, and nothing else
    int green = 0, other = 0;
    int cy = 360 - (240 - 160 * i);
    for (int y = cy - 40; y < cy + 40; ++y)
      for (int x = 200; x < 1100; ++x) {
        auto p = bmp.Rgb(x, y);
        if (p[1] > 200 && p[0] < 60 && p[2] < 60)
          ++green;
        else if (p[0] > 150 || p[2] > 150)
          ++other;
      }
    EXPECT_GT(green, 2000) << i;
    EXPECT_EQ(other, 0) << i;
  }
}

std::shared_ptr<audio::Clip> Tone(const std::string& path, double seconds) {
  auto clip = std::make_shared<audio::Clip>();
  clip->path = path;
  clip->sampleRate = 22050;
  clip->channels = 1;
  clip->samples.resize(static_cast<size_t>(seconds * clip->sampleRate));
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = static_cast<int16_t>((i % 50) * 600 - 15000);
  return clip;
}

TEST(MixerBackend, PlaysStopsAndFollowsTheHeardVolume) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  MixerBackend backend;
  if (!backend.IsOpen()) GTEST_SKIP() << "no dummy SDL audio driver";
  engine::World world("sound");
  engine::World::Scope scope(world);
  auto& music = world.CreateObject("Music").AddComponent<audio::Source>();
  auto& hit = world.CreateObject("Hit").AddComponent<audio::Source>();
  auto tone = Tone("Tone", 5);

  backend.Play(music, *tone, {0.5f, 0});
  backend.Play(hit, *tone, {1.0f, -1});
  EXPECT_TRUE(backend.IsSounding(music));
  EXPECT_EQ(backend.ChannelVolume(music), 64);
  backend.Update({{&music, {0.25f, 0.5f}}, {&hit, {1.0f, 0}}});  // turned down, or moved away
  EXPECT_EQ(backend.ChannelVolume(music), 32);

  backend.SetPaused(true);  // held, and a new play starts held too
  auto& late = world.CreateObject("Late").AddComponent<audio::Source>();
  backend.Play(late, *tone, {1, 0});
  EXPECT_TRUE(backend.IsHeld(music));
  EXPECT_TRUE(backend.IsHeld(late));
  backend.SetPaused(false);
  EXPECT_FALSE(backend.IsHeld(music));
  EXPECT_FALSE(backend.IsHeld(late));
  EXPECT_TRUE(backend.IsSounding(late));
  backend.Stop(late);

  backend.Stop(music);
  EXPECT_FALSE(backend.IsSounding(music));
  EXPECT_TRUE(backend.IsSounding(hit));
  backend.Update({});  // no longer playing by the world's clock
  EXPECT_FALSE(backend.IsSounding(hit));
}

TEST(MixerBackend, WithoutADeviceEveryCallIsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  MixerBackend backend;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(backend.IsOpen());
  engine::World world("sound");
  engine::World::Scope scope(world);
  auto& source = world.CreateObject("S").AddComponent<audio::Source>();
  backend.Play(source, *Tone("Tone", 1), {1, 0});
  backend.Update({{&source, {1, 0}}});
  EXPECT_FALSE(backend.IsSounding(source));
  backend.Stop(source);
}

}  // namespace
}  // namespace window
