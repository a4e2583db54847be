// Every interface screen as a new player sees it, drawn by Mesa's software driver and read
// back: the logo, the first-name window, the lobby, the character window and the shop, the
// options, a dialog, the end screen's reward pop-up and the video. Each checks that its
// pictures show inside their rectangles, that its panels have rounded corners and that no
// sprite is one flat colour, within the frame's draw-call budget. The frames are kept as PNG
// files in the build folder (docs/gallery.md shows them).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "app/game_world.h"
#include "controls/controll_manager.h"
#include "platform/ads.h"
#include "platform/window/ad_overlay.h"
#include "platform/window/picture_files.h"
#include "platform/window/test_window.h"
#include "platform/window/theme.h"
#include "platform/window/widget_draw_list.h"
#include "profile/ad_manager.h"
#include "support/game/avatar_world.h"
#include "support/screenshots.h"
#include "ui/ui_manager.h"
#include "ui/ui_screen_reward.h"
#include "ui/window_manager.h"
#include "world/item_manager.h"

namespace avatar_test {
namespace {

using testing_support::Bitmap;

constexpr int kDrawCallBudget = 60;  // a whole frame, interface and 3D together

// A widget's rectangle in the pixels of a 1280 x 720 window (no bars).
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};
Box BoxOf(const widgets::Widget& w) {
  widgets::Rect r = w.ScreenRect();
  return {static_cast<int>(std::lround(640 + r.x)), static_cast<int>(std::lround(360 - (r.y + r.height))),
          static_cast<int>(r.width), static_cast<int>(r.height)};
}

int Distance(std::array<int, 3> a, std::array<int, 3> b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

const render::TextImage& Picture(const std::string& name) {
  static std::map<std::string, render::TextImage> loaded;
  auto it = loaded.find(name);
  if (it == loaded.end()) it = loaded.emplace(name, window::LoadPng(HORDE_ASSET_DIR "/ui/" + name + ".png")).first;
  return it->second;
}

// The share of the picture's opaque points that the frame shows in their colours where the
// painter puts the picture: fitted into the box, centred, its aspect kept.
float PictureMatch(const Bitmap& shot, Box box, const std::string& name) {
  const render::TextImage& p = Picture(name);
  if (p.width <= 0) return 0;
  float k = std::min(static_cast<float>(box.width) / static_cast<float>(p.width),
                     static_cast<float>(box.height) / static_cast<float>(p.height));
  float left = static_cast<float>(box.x) + (static_cast<float>(box.width) - static_cast<float>(p.width) * k) / 2;
  float top = static_cast<float>(box.y) + (static_cast<float>(box.height) - static_cast<float>(p.height) * k) / 2;
  auto at = [&](int x, int y) {
    const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
    return std::array<int, 4>{c[0], c[1], c[2], c[3]};
  };
  int opaque = 0, shown = 0;
  for (int gy = 1; gy < 12; ++gy)
    for (int gx = 1; gx < 12; ++gx) {
      int px = p.width * gx / 12, py = p.height * gy / 12;
      std::array<int, 4> centre = at(px, py);
      std::array<int, 3> colour{centre[0], centre[1], centre[2]};
      // Only points inside one opaque colour: the rasteriser blends edges with their neighbours.
      bool solid = true;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          std::array<int, 4> n = at(std::clamp(px + dx, 0, p.width - 1), std::clamp(py + dy, 0, p.height - 1));
          if (n[3] < 255 || Distance({n[0], n[1], n[2]}, colour) > 40) solid = false;
        }
      if (!solid) continue;
      ++opaque;
      int sx = static_cast<int>(left + (static_cast<float>(px) + 0.5f) * k);
      int sy = static_cast<int>(top + (static_cast<float>(py) + 0.5f) * k);
      if (Distance(shot.Rgb(sx, sy), colour) < 60) ++shown;
    }
  return opaque ? static_cast<float>(shown) / static_cast<float>(opaque) : 0;
}

// The most common colour's share of a box: 1 for one flat colour.
float FlatShare(const Bitmap& shot, Box b) {
  std::map<std::array<int, 3>, int> counts;
  int all = 0, most = 0;
  for (int y = b.y; y < b.y + b.height; ++y)
    for (int x = b.x; x < b.x + b.width; ++x, ++all) most = std::max(most, ++counts[shot.Rgb(x, y)]);
  return all ? static_cast<float>(most) / static_cast<float>(all) : 1;
}

// A rounded corner: the box's very corner looks like what lies outside it, not like the rim
// along its edge (a square corner would be the rim itself).
bool RoundedCorner(const Bitmap& shot, Box b) {
  auto corner = shot.Rgb(b.x + 2, b.y + 2);
  return Distance(corner, shot.Rgb(b.x - 3, b.y + 2)) < Distance(corner, shot.Rgb(b.x + 1, b.y + b.height / 2));
}

class InterfaceScreenshot : public AvatarWorld {
 protected:
  void SetUp() override {
    AvatarWorld::SetUp();
    if (HasFatalFailure()) return;
    CloseFirstNameWindow();
    hub()->UI->inLoby();
    window_ = window::OpenOffscreen(*world, 1280, 720);
    if (!window_) GTEST_SKIP() << "no display (Xvfb) and no offscreen SDL video driver with OpenGL 3.3";
  }

  Bitmap Shoot(const std::string& name) {
    Frames(2);
    Bitmap shot = testing_support::ShootWindow(*window_, name);
    window::FrameStats stats = window_->LastFrameStats();
    EXPECT_LT(stats.interfaceDrawCalls + stats.sceneDrawCalls, kDrawCallBudget) << name;
    RecordProperty("interfaceDrawCalls", stats.interfaceDrawCalls);
    RecordProperty("sceneDrawCalls", stats.sceneDrawCalls);
    NoFlatSprites();
    return shot;
  }

  // Every sprite on screen is a picture or a themed surface; only the shades are flat.
  void NoFlatSprites() {
    for (const window::VisibleWidget& v : window::VisibleWidgets(*world)) {
      auto* sprite = dynamic_cast<widgets::Sprite*>(v.widget);
      if (!sprite) continue;
      const std::string& name = sprite->SpriteName();
      bool shade = name == "black" || name == "dialog_shade" || name.rfind("Logo/", 0) == 0;
      EXPECT_TRUE(Picture(name).width > 0 || !window::SurfaceFor(name).Flat() || shade)
          << sprite->gameObject().Name() << " is drawn as the flat colour of " << name;
    }
  }

  // The first visible sprite of a name.
  const widgets::Sprite* Shown(const std::string& spriteName) {
    for (const window::VisibleWidget& v : window::VisibleWidgets(*world))
      if (auto* s = dynamic_cast<widgets::Sprite*>(v.widget); s && s->SpriteName() == spriteName) return s;
    ADD_FAILURE() << "no sprite " << spriteName << " on screen";
    return nullptr;
  }
  // A sprite below an object, by its path there.
  // Null, with a failure, when there is none.
  const widgets::Sprite* Part(engine::GameObject* under, const std::string& path) {
    engine::GameObject* o = under ? under->Find(path) : nullptr;
    auto* s = o ? o->GetComponent<widgets::Sprite>() : nullptr;
    EXPECT_NE(s, nullptr) << path;
    return s;
  }
  void ExpectPicture(const Bitmap& shot, const widgets::Sprite* s, float share = 0.7f) {
    if (!s) return;
    EXPECT_GT(PictureMatch(shot, BoxOf(*s), s->SpriteName()), share)
        << s->gameObject().Name() << " " << s->SpriteName();
  }
  // A themed panel: rounded, and a gradient rather than one colour.
  void ExpectPanel(const Bitmap& shot, const widgets::Sprite* s) {
    if (!s) return;
    EXPECT_TRUE(RoundedCorner(shot, BoxOf(*s))) << s->gameObject().Name();
    EXPECT_LT(FlatShare(shot, BoxOf(*s)), 0.5f) << s->gameObject().Name();
  }

  std::unique_ptr<window::Window> window_;
};

TEST_F(InterfaceScreenshot, TheLobbyShowsTheCoinThemedButtonsAndTheChatIcons) {
  Bitmap shot = Shoot("ui_lobby");
  engine::GameObject* top = hub()->UI->TopPanel.Get();
  ASSERT_NE(top, nullptr);
  EXPECT_GT(PictureMatch(shot, BoxOf(*top->Find("CoinIcon")->GetComponent<widgets::Sprite>()), "coin"), 0.8f);
  const widgets::Widget& play = *hub()->UI->LobyPanel->Find("PlayButton")->GetComponent<widgets::Button>();
  EXPECT_TRUE(RoundedCorner(shot, BoxOf(play)));
  EXPECT_LT(FlatShare(shot, BoxOf(play)), 0.5f);  // a gradient, a rim and a caption
  engine::GameObject* chat = hub()->UI->ChatInput->gameObject().Parent();
  for (const char* icon : {"ChatClose/Icon", "BlockButton/Icon"}) {
    auto* sprite = chat->Find(icon)->GetComponent<widgets::Sprite>();
    EXPECT_GT(PictureMatch(shot, BoxOf(*sprite), sprite->SpriteName()), 0.6f) << icon;
  }
}

TEST_F(InterfaceScreenshot, TheFirstNameWindowStandsAloneAsARoundedPanel) {
  hub()->UI->Window->NickJoin_Open();
  Bitmap shot = Shoot("ui_nickname");
  engine::GameObject* w = hub()->UI->Window->NickJoin.Get();
  ExpectPanel(shot, Part(w, "Back"));
  ExpectPanel(shot, Part(w, "NickButton/Back"));
  if (const widgets::Sprite* input = Part(w, "NickInput/Back")) {
    EXPECT_TRUE(RoundedCorner(shot, BoxOf(*input)));
  }
}

TEST_F(InterfaceScreenshot, TheCharacterWindowShowsTheSlotArrows) {
  hub()->UI->Window->Char_Open();
  Bitmap shot = Shoot("ui_character");
  engine::GameObject* w = hub()->UI->CharWindow.Get();
  ExpectPanel(shot, Part(w, "Back"));
  for (const char* arrow : {"ZombieLeft/Arrow", "ZombieRight/Arrow", "HumanLeft/Arrow", "HumanRight/Arrow"})
    ExpectPicture(shot, Part(w, arrow));
}

TEST_F(InterfaceScreenshot, TheShopShowsItsThemedButtons) {
  hub()->UI->Window->Shop_Open();
  Bitmap shot = Shoot("ui_shop");
  engine::GameObject* shop = hub()->UI->Window->ShopWindow.Get();
  for (const char* button : {"ZombiePick/Back", "HumanDecoPick/Back", "ZombieUpgrade/Back", "NickChange/Back"})
    ExpectPanel(shot, Part(shop, button));
}

TEST_F(InterfaceScreenshot, TheItemSlotsShowTheItemsPicturesOnTheirButtons) {
  hub()->UI->inGame();
  hub()->Controll->setJoystic(ControllManager::kHumanPanel);
  hub()->Item->addItem(3);
  hub()->Item->addItem(0);
  Bitmap shot = Shoot("ui_items");
  for (size_t slot = 0; slot < ItemManager::kSlots; ++slot) {
    SCOPED_TRACE(slot);
    engine::GameObject* button = hub()->Item->Slot[slot].Get();
    ASSERT_NE(button, nullptr);
    const widgets::Sprite* picture = nullptr;
    for (widgets::Sprite* s : button->GetComponentsInChildren<widgets::Sprite>())
      if (s->SpriteName().rfind("Item", 0) == 0) picture = s;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->SpriteName(), slot == 0 ? "Item3" : "Item0");
    // Centred on its slot's button (the fire bottle sits a little low, as the inventory puts it).
    widgets::Rect icon = picture->ScreenRect(), face = button->GetComponent<widgets::Widget>()->ScreenRect();
    float cx = icon.x + icon.width / 2, cy = icon.y + icon.height / 2;
    EXPECT_GE(cx, face.x);
    EXPECT_LE(cx, face.x + face.width);
    EXPECT_GE(cy, face.y - 30);
    EXPECT_LE(cy, face.y + face.height);
    ExpectPicture(shot, picture);
  }
}

TEST_F(InterfaceScreenshot, TheOptionsLabelTheirSlidersAndLanguagesWithIcons) {
  hub()->UI->OpotionWindow->SetActive(true);
  Bitmap shot = Shoot("ui_options");
  engine::GameObject* w = hub()->UI->OpotionWindow.Get();
  for (const char* icon : {"MusicIcon", "SoundIcon", "LanguageIcon"}) ExpectPicture(shot, Part(w, icon));
  // Each icon stands level with what it labels, left of it.
  for (auto [icon, labelled] :
       {std::pair{"MusicIcon", "Music"}, std::pair{"SoundIcon", "Sound"}, std::pair{"LanguageIcon", "LangKR"}}) {
    const widgets::Sprite* picture = Part(w, icon);
    if (!picture) continue;
    widgets::Rect i = picture->ScreenRect(), t = w->Find(labelled)->GetComponent<widgets::Widget>()->ScreenRect();
    EXPECT_NEAR(i.y + i.height / 2, t.y + t.height / 2, 1) << icon;
    EXPECT_LT(i.x + i.width, t.x) << icon;
  }
  if (const widgets::Sprite* fill = Part(w, "Music/Fill")) {
    EXPECT_LT(FlatShare(shot, BoxOf(*fill)), 0.6f);  // a gradient bar
  }
}

TEST_F(InterfaceScreenshot, ADialogIsARoundedBoxOverAShadedScreen) {
  hub()->UI->ExitGameCall();
  Bitmap shot = Shoot("ui_dialog");
  ExpectPanel(shot, Shown("dialog_back"));
  const widgets::Sprite* shade = Shown("dialog_shade");
  ASSERT_NE(shade, nullptr);
  // The shade darkens the lobby behind the box: its backdrop is no longer as bright.
  auto behind = shot.Rgb(20, 20);
  EXPECT_LT(behind[2], 200);
}

TEST_F(InterfaceScreenshot, TheRoundRewardPopUpShowsTheCoinAndTheExperienceStar) {
  const engine::Prefab* prefab = world->LoadPrefab(UI_ScreenReward::kGamePath);
  ASSERT_NE(prefab, nullptr);
  engine::GameObject* popup = world->Instantiate(*prefab, hub()->UI->WindowPanel.Get());
  ASSERT_NE(popup, nullptr);
  popup->GetComponent<UI_ScreenReward>()->setReward(15, 30, 5.5f);
  // Its corners are read against the lobby's backdrop, not the model view's grey.
  if (engine::GameObject* models = hub()->UI->LobyPanel->Find("LobyModels")) models->SetActive(false);
  Bitmap shot = Shoot("ui_reward");
  ExpectPicture(shot, Part(popup, "CoinIcon"));
  ExpectPicture(shot, Part(popup, "ExpIcon"));
  ExpectPanel(shot, Part(popup, "Back"));
}

TEST_F(InterfaceScreenshot, TheVideoCoversTheScreenWithARoundCloseButton) {
  ads::RewardedVideo& video = world->GetService<ads::Service>()->Rewarded();
  ASSERT_TRUE(RunUntil([&] { return video.IsLoaded(); }, 20));
  hub()->AD->RewardADCall();
  ASSERT_TRUE(video.IsShowing());
  Bitmap shot = Shoot("ui_video");
  EXPECT_NE(shot.Rgb(640, 5), shot.Rgb(640, 714));  // the backdrop's gradient
  // The close button in the upper right: round, so its box's corner shows the backdrop.
  widgets::Rect close = window::AdCloseRect();
  Box b{static_cast<int>(640 + close.x), static_cast<int>(360 - (close.y + close.height)),
        static_cast<int>(close.width), static_cast<int>(close.height)};
  EXPECT_GT(shot.Rgb(b.x + b.width / 4, b.y + b.height / 2)[0], 180);
  EXPECT_TRUE(RoundedCorner(shot, b));
}

// The start scene, before the lobby: the logo of the device's language fills the screen.
class LogoScreenshot : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(LogoScreenshot, ShowsTheLogoOfTheDevicesLanguage) {
  auto [language, logo] = GetParam();
  app::WorldSetup setup;
  setup.language = language;
  std::unique_ptr<engine::World> world = app::CreateGameWorld(setup);
  engine::World::Scope scope(*world);
  auto window = window::OpenOffscreen(*world, 1280, 720);
  if (!window) GTEST_SKIP() << "no display (Xvfb) and no offscreen SDL video driver with OpenGL 3.3";
  for (int i = 0; i < 3; ++i) world->Step(engine::World::kHeadlessFrame);
  Bitmap shot = testing_support::ShootWindow(*window, std::string("ui_") + logo);
  EXPECT_GT(PictureMatch(shot, {0, 0, 1280, 720}, std::string("Logo/") + logo), 0.9f);
  const char* other = std::string(logo) == "logo_en" ? "Logo/logo_ko" : "Logo/logo_en";
  EXPECT_LT(PictureMatch(shot, {0, 0, 1280, 720}, other), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Languages, LogoScreenshot,
                         ::testing::Values(std::pair{"ko", "logo_ko"}, std::pair{"en", "logo_en"},
                                           std::pair{"ja", "logo_en"}));

}  // namespace
}  // namespace avatar_test
