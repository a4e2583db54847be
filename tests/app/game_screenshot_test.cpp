// The game as a person sees it in the window, drawn by Mesa's software driver and read back:
// a match in progress (the stage, avatars with their tags), the end screen and the lobby with
// its two models.
// The frames are kept as PNG files in the build folder for people to look at.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "app/interface_layout.h"
#include "characters/match_hub.h"
#include "characters/player_ai.h"
#include "controls/camera_controll.h"
#include "core/end_type.h"
#include "looks/look_paint.h"
#include "looks/skin_loader.h"
#include "match/game_manager.h"
#include "platform/camera.h"
#include "platform/window/test_window.h"
#include "platform/window/theme.h"
#include "profile/character_manager.h"
#include "support/game/avatar_world.h"
#include "support/screenshots.h"
#include "ui/name_text_3d.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"
#include "world/effect_pool.h"
#include "world/item_resources.h"
#include "world/map_element.h"
#include "world/map_item.h"
#include "world/stage_paint.h"
#include "world/thrown_items.h"

namespace avatar_test {
namespace {

using testing_support::Bitmap;

// A pixel showing `colour` lit by some share of the light: a multiple of it, channel by channel.
bool Shows(std::array<int, 3> pixel, render::Color colour) {
  float c[3] = {colour.r * 255, colour.g * 255, colour.b * 255};
  float dot = 0, norm = 0;
  for (int i = 0; i < 3; ++i) dot += static_cast<float>(pixel[static_cast<size_t>(i)]) * c[i], norm += c[i] * c[i];
  float k = norm > 0 ? dot / norm : 0;
  if (k < 0.3f || k > 1.4f) return false;
  for (int i = 0; i < 3; ++i)
    if (std::abs(static_cast<float>(pixel[static_cast<size_t>(i)]) - k * c[i]) > 14) return false;
  return true;
}

// How many pixels of a rectangle (window pixels, top row first) show `colour`.
int CountShowing(const Bitmap& shot, int left, int top, int width, int height, render::Color colour) {
  int n = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      if (x >= 0 && y >= 0 && x < shot.width && y < shot.height && Shows(shot.Rgb(x, y), colour)) ++n;
  return n;
}

float Luma(std::array<int, 3> p) {
  return 0.3f * static_cast<float>(p[0]) + 0.59f * static_cast<float>(p[1]) + 0.11f * static_cast<float>(p[2]);
}

// The mean brightness of a small patch around a pixel.
float PatchLuma(const Bitmap& shot, int cx, int cy, int half = 2) {
  float sum = 0;
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x, ++n) sum += Luma(shot.Rgb(x, y));
  return sum / static_cast<float>(n);
}

// How much a rectangle's brightness spreads: a patterned surface, not one flat colour.
float LumaSpread(const Bitmap& shot, int left, int top, int width, int height) {
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x, ++n) {
      double l = Luma(shot.Rgb(x, y));
      sum += l, squares += l * l;
    }
  double mean = sum / n;
  return static_cast<float>(std::sqrt(std::max(squares / n - mean * mean, 0.0)));
}

// An avatar as a player reads it: a face on its head (white eyes on a survivor, a yellow
// glow in a zombie's sockets) and a darker patch of floor beside its feet (its shadow)
// than the same floor a little further off.
void ExpectAvatarLooksLikeACharacter(const Bitmap& shot, const render::View& view, const Player_Controller& pc) {
  const engine::GameObject& skin = *pc.skinLoader->Skin->Child(0);
  auto [hx, hy] = testing_support::PixelOf(view, skin.Find("Face")->Position());
  int eyes = 0;
  for (int y = hy - 16; y < hy + 16; ++y)
    for (int x = hx - 16; x < hx + 16; ++x) {
      auto p = shot.Rgb(x, y);
      int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
      bool white = low > 185 && high - low < 40;
      bool glow = p[0] > 190 && p[1] > 150 && p[2] < 120;
      eyes += pc.Creation().zombie ? glow : white;
    }
  EXPECT_GE(eyes, 3) << skin.Name() << " at " << hx << "," << hy;
  engine::Vec3 feet = pc.gameObject().Position();
  // Beside either foot (one may stand on the other's shadowless side of a leg), against the
  // floor further off on the same side.
  float shaded = 1e9f, open = 0;
  for (float side : {-1.0f, 1.0f}) {
    auto [sx, sy] = testing_support::PixelOf(view, feet + engine::Vec3{side * 0.27f, 0.01f, -0.1f});
    auto [ox, oy] = testing_support::PixelOf(view, feet + engine::Vec3{side * 1.2f, 0.01f, -0.1f});
    float in = PatchLuma(shot, sx, sy, 1), out = PatchLuma(shot, ox, oy, 1);
    if (in / std::max(out, 1.0f) < shaded / std::max(open, 1.0f)) shaded = in, open = out;
  }
  EXPECT_LT(shaded, open * 0.85f) << "no shadow beside the feet of " << skin.Name();
}

render::Color BodyColour(const engine::GameObject& skinHolder) {
  const engine::GameObject* skin = skinHolder.ChildCount() == 1 ? skinHolder.Child(0) : nullptr;
  const LookPaint* paint = skin ? skin->GetComponent<LookPaint>() : nullptr;
  return paint ? paint->colour : render::Color{};
}

class GameScreenshot : public AvatarWorld {
 protected:
  void SetUp() override {
    AvatarWorld::SetUp();
    if (HasFatalFailure()) return;
    CloseFirstNameWindow();
    window_ = window::OpenOffscreen(*world, 1280, 720);
    if (!window_) GTEST_SKIP() << "no display (Xvfb) and no offscreen SDL video driver with OpenGL 3.3";
  }
  // The main camera held still at `at`, looking along +z as the side view does.
  render::View HoldCamera(engine::Vec3 at, engine::Quat rotation = {}) {
    engine::Camera* camera = engine::Camera::Main(*world);
    EXPECT_NE(camera, nullptr);
    if (auto* control = camera->gameObject().GetComponent<CameraControll>()) control->SetEnabled(false);
    camera->gameObject().SetPosition(at);
    camera->gameObject().SetRotation(rotation);
    return *render::RendererOf(*world).mainView();
  }
  // The spawn points of the built level's ground floor, where avatars stand on drawn floor.
  std::vector<engine::Vec3> GroundSpawns() {
    std::vector<engine::Vec3> spawns;
    MapElement* level = hub()->Map->CurruntMap.Get();
    EXPECT_NE(level, nullptr);
    if (!level) return spawns;
    for (const MapItem* piece : level->gameObject().GetComponentsInChildren<MapItem>())
      for (const auto& spawn : piece->SpawnPoint)
        if (spawn && spawn->Position().y < 1) spawns.push_back(spawn->Position());
    return spawns;
  }
  std::unique_ptr<window::Window> window_;
};

TEST_F(GameScreenshot, AMatchShowsTheStageUnderTheAvatarsAndTheirTags) {
  std::vector<engine::Vec3> spawns = GroundSpawns();
  ASSERT_GE(spawns.size(), 2u);
  std::vector<Player_Controller*> avatars;
  const Creation looks[] = {
      {.name = "Ann", .skin = 3}, {.zombie = true, .name = "Zed", .skin = 2, .grade = 2}, {.name = "Bo", .skin = 1}};
  for (size_t i = 0; i < 3; ++i) {
    engine::Vec3 at = spawns[i % spawns.size()] + engine::Vec3{static_cast<float>(i / spawns.size()) * 1.2f, 0, 0};
    avatars.push_back(&Bot(looks[i], at - kFloor));
  }
  for (auto* a : avatars) a->NameText->Show(true);
  RunFor(0.5);  // landed on the floor
  engine::Vec3 first = avatars[0]->gameObject().Position();
  // A fire burning left of the first avatar, and an emoticon shown right of it.
  engine::Vec3 fireAt = first + engine::Vec3{-2.5f, 0, -0.5f};
  ASSERT_NE(world->Instantiate(*world->LoadPrefab(kFireAreaPath), fireAt, {}, hub()->L_ActiveItem.Get()), nullptr);
  engine::GameObject& holder = world->CreateObject("EmoticonHolder");
  holder.SetPosition(first + engine::Vec3{1.5f, 0, 0});
  engine::GameObject* emo = TakeNamedFromPool(hub()->GC_Emo.Get(), holder, kEmoticonPrefix, 1, PoolPick::Last);
  ASSERT_NE(emo, nullptr);
  emo->SetLocalPosition({0, 2, 0});
  RunFor(0.5);

  render::View view = HoldCamera(first + engine::Vec3{0, 1.5f, -9});
  Frames(1);
  Bitmap shot = testing_support::ShootWindow(*window_, "match");

  // Below the first avatar's feet: the floor's front face; around its chest: its body.
  auto [fx, fy] = testing_support::PixelOf(view, first + engine::Vec3{0, -0.2f, -2});
  EXPECT_GT(CountShowing(shot, fx - 6, fy - 3, 12, 6, kStageFloorColour), 20) << fx << "," << fy;
  auto [bx, by] = testing_support::PixelOf(view, first + engine::Vec3{0, 1.2f, 0});
  EXPECT_GT(CountShowing(shot, bx - 20, by - 20, 40, 40, BodyColour(*avatars[0]->skinLoader->Skin)), 30);
  ExpectAvatarLooksLikeACharacter(shot, view, *avatars[0]);
  // The floor's front is planks, not one flat colour.
  EXPECT_GT(LumaSpread(shot, fx - 60, fy - 4, 120, 8), 4.0f);
  // The tag above the head: the text's pixels stand out from the sky around them (a gradient
  // from the horizon up, so a little drift within the rows is sky).
  auto [tx, ty] = testing_support::PixelOf(view, avatars[0]->NameText->gameObject().Position());
  auto sky = shot.Rgb(tx, ty - 60);
  int text = 0;
  for (int y = ty - 15; y < ty + 15; ++y)
    for (int x = tx - 40; x < tx + 40; ++x) {
      auto p = shot.Rgb(x, y);
      if (std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]) > 60) ++text;
    }
  EXPECT_GT(text, 40);
  // The fire: flame colours (red high, blue low) over and just above the area's floor.
  auto [ix, iy] = testing_support::PixelOf(view, fireAt + engine::Vec3{0, 0.5f, 0});
  int flames = 0;
  for (int y = iy - 40; y < iy + 40; ++y)
    for (int x = ix - 60; x < ix + 60; ++x) {
      auto p = shot.Rgb(x, y);
      if (p[0] > 180 && p[1] > 40 && p[1] < 210 && p[2] < 110 && p[0] > p[1] + 30) ++flames;
    }
  EXPECT_GT(flames, 150) << ix << "," << iy;
  // The emoticon: its disc's yellow two units above the third avatar.
  auto [ex, ey] = testing_support::PixelOf(view, emo->Position());
  int disc = 0;
  for (int y = ey - 25; y < ey + 25; ++y)
    for (int x = ex - 25; x < ex + 25; ++x) {
      auto p = shot.Rgb(x, y);
      if (p[0] > 200 && p[1] > 160 && p[2] < 110) ++disc;
    }
  EXPECT_GT(disc, 200) << ex << "," << ey;

  // Looking up past the stage: the level's sky, from its horizon colour at the bottom of the
  // window to its top colour at the top.
  const render::SkyMaterial level = hub()->Camera->Sky->material;
  HoldCamera(first + engine::Vec3{0, 60, -9}, engine::Quat::Euler(-70, 0, 0));
  Frames(1);
  Bitmap up = testing_support::ShootWindow(*window_, "sky");
  auto distance = [](std::array<int, 3> p, render::Color c) {
    return std::abs(p[0] - c.r * 255) + std::abs(p[1] - c.g * 255) + std::abs(p[2] - c.b * 255);
  };
  auto high = up.Rgb(100, 5), low = up.Rgb(100, 714);
  EXPECT_LT(distance(high, level.top), distance(high, level.horizon));
  EXPECT_LT(distance(low, level.horizon), distance(low, level.top));
}

TEST_F(GameScreenshot, TheEndScreenShowsTheWinnersLineOverTheStageWithEveryTag) {
  std::vector<engine::Vec3> spawns = GroundSpawns();
  ASSERT_FALSE(spawns.empty());
  Player_Controller& zed = Bot({.zombie = true, .name = "Zed", .skin = 2}, spawns[0] - kFloor);
  Player_Controller& ann = Bot({.name = "Ann", .skin = 3}, spawns[0] - kFloor + engine::Vec3{1.5f, 0, 0});
  RunFor(0.5);
  hub()->UI->AlertText->DisAlret();  // the offline notice of the start would be shown first
  const network::CreationData zombiesWon{static_cast<int>(EndType::ZombieWin), 2, 1.0f, 1.0f};
  ASSERT_NE(net().InstantiateRoomObject(GameManager::kEndPath, {}, {}, 0, zombiesWon), nullptr);
  RunFor(1.5);  // the winners' line has faded in
  ASSERT_TRUE(game().GameEnd);
  EXPECT_TRUE(zed.NameText->Shown());
  EXPECT_TRUE(ann.NameText->Shown());

  render::View view = HoldCamera(zed.gameObject().Position() + engine::Vec3{0.75f, 1.5f, -9});
  Frames(1);
  Bitmap shot = testing_support::ShootWindow(*window_, "end");

  // The winners' line is written in the zombies' pink (unlit: the interface), over the stage.
  widgets::Label& line = *hub()->UI->AlertText->UL;
  EXPECT_NE(line.Text().find("[FFA7A7]"), std::string::npos) << line.Text();
  ASSERT_GT(line.Alpha(), 0.9f);
  engine::Vec3 at = line.gameObject().Position();
  int cx = static_cast<int>(640 + at.x), cy = static_cast<int>(360 - at.y);
  int pink = 0;
  for (int y = cy - 60; y < cy + 60; ++y)
    for (int x = cx - 400; x < cx + 400; ++x) {
      auto p = shot.Rgb(x, y);
      if (std::abs(p[0] - 0xFF) < 12 && std::abs(p[1] - 0xA7) < 12 && std::abs(p[2] - 0xA7) < 12) ++pink;
    }
  EXPECT_GT(pink, 200) << cx << "," << cy;
  // The stage still shows under the avatars.
  auto [fx, fy] = testing_support::PixelOf(view, zed.gameObject().Position() + engine::Vec3{0, -0.2f, -2});
  EXPECT_GT(CountShowing(shot, fx - 6, fy - 3, 12, 6, kStageFloorColour), 20) << fx << "," << fy;
  for (const Player_Controller* pc : {&zed, &ann}) ExpectAvatarLooksLikeACharacter(shot, view, *pc);
}

// In play, seen by a survivor and by a zombie: the avatars of both sides with faces and
// shadows, over a patterned stage.
TEST_F(GameScreenshot, PlayShowsCharactersWithFacesAndShadowsToEitherSide) {
  std::vector<engine::Vec3> spawns = GroundSpawns();
  ASSERT_FALSE(spawns.empty());
  Player_Controller& ann = Bot({.name = "Ann", .skin = 5, .deco = 2}, spawns[0] - kFloor);
  Player_Controller& zed =
      Bot({.zombie = true, .name = "Zed", .skin = 4}, spawns[0] - kFloor + engine::Vec3{2.2f, 0, 0});
  RunFor(0.6);
  for (PlayerTeam side : {PlayerTeam::Human, PlayerTeam::Zombie}) {
    game().GameTeam = side;
    Frames(2);
    render::View view = HoldCamera(ann.gameObject().Position() + engine::Vec3{1.1f, 1.3f, -7});
    Frames(1);
    Bitmap shot = testing_support::ShootWindow(*window_, side == PlayerTeam::Human ? "play-survivor" : "play-zombie");
    SCOPED_TRACE(side == PlayerTeam::Human ? "survivor" : "zombie");
    for (const Player_Controller* pc : {&ann, &zed}) ExpectAvatarLooksLikeACharacter(shot, view, *pc);
    auto [wx, wy] = testing_support::PixelOf(view, ann.gameObject().Position() + engine::Vec3{0, -0.2f, -2});
    EXPECT_GT(LumaSpread(shot, wx - 80, wy - 4, 160, 8), 2.5f);
  }
}

// Before play and while spectating the stage is as it is in play: the round's wait and ready
// phases over it, and the spectator's camera on a player it follows by itself.
TEST_F(GameScreenshot, WaitReadyAndSpectatingShowCharactersWithFacesAndShadows) {
  std::vector<engine::Vec3> spawns = GroundSpawns();
  ASSERT_FALSE(spawns.empty());
  // A phase starting may send the avatars back: each frame gets avatars of its own, held
  // still where they landed (their bots' brains off) so that they stand in the frame.
  auto pair = [&](int skin) {
    std::array<Player_Controller*, 2> both = {
        &Bot({.name = "Ann", .skin = skin, .deco = 6}, spawns[0] - kFloor),
        &Bot({.zombie = true, .name = "Zed", .skin = skin + 1}, spawns[0] - kFloor + engine::Vec3{2, 0, 0})};
    for (engine::GameObject* root : world->Roots())
      for (Player_AI* brain : root->GetComponentsInChildren<Player_AI>()) brain->SetEnabled(false);
    RunFor(0.6);
    return both;
  };
  for (const char* phase : {GameManager::kWaitPath, GameManager::kReadyPath}) {
    SCOPED_TRACE(phase);
    ASSERT_NE(net().InstantiateRoomObject(phase, {}, {}, 0, {match::NetworkSeconds()}), nullptr);
    RunFor(0.3);
    auto both = pair(phase == GameManager::kWaitPath ? 12 : 20);
    // High enough that the phase's centred lines pass above the faces.
    render::View view = HoldCamera(both[0]->gameObject().Position() + engine::Vec3{1, 1.8f, -7});
    Frames(1);
    Bitmap shot = testing_support::ShootWindow(*window_, phase == GameManager::kWaitPath ? "wait" : "ready");
    for (const Player_Controller* pc : both) ExpectAvatarLooksLikeACharacter(shot, view, *pc);
  }
  // No avatar of this player's own: the camera follows another player by itself.
  pair(30);
  engine::Camera* camera = engine::Camera::Main(*world);
  ASSERT_NE(camera, nullptr);
  auto& control = *camera->gameObject().GetComponent<CameraControll>();
  control.SetEnabled(true);
  control.Target.Reset();
  control.getFollow(true);
  RunFor(1.5);
  ASSERT_TRUE(control.Follow);
  Bitmap shot = testing_support::ShootWindow(*window_, "follow-view");
  ExpectAvatarLooksLikeACharacter(shot, *render::RendererOf(*world).mainView(), *control.Follow);
}

TEST_F(GameScreenshot, TheLobbyShowsTheSelectedSkinsInsideTheModelsRectangle) {
  hub()->UI->inLoby();
  CharacterManager& chars = *hub()->Char;
  ASSERT_NE(chars.setSkin(chars.LobyHuman.Get(), 3, false, 1, false, true), nullptr);
  ASSERT_NE(chars.setSkin(chars.LobyZombie.Get(), 2, true, 1, false, true), nullptr);
  Frames(2);
  Bitmap shot = testing_support::ShootWindow(*window_, "lobby-models");

  // The rectangle in window pixels: the zombie in its left half, the survivor in its right.
  const widgets::Rect r = app::kLobbyModelRect;
  int left = static_cast<int>(640 + r.x), top = static_cast<int>(360 - (r.y + r.height));
  int half = static_cast<int>(r.width / 2), height = static_cast<int>(r.height);
  render::Color human = BodyColour(*chars.LobyHuman->Skin), zombie = BodyColour(*chars.LobyZombie->Skin);
  EXPECT_GT(CountShowing(shot, left + half, top, half, height, human), 300);
  EXPECT_GT(CountShowing(shot, left, top, half, height, zombie), 300);
  EXPECT_LT(CountShowing(shot, left, top, half, height, human) * 2,
            CountShowing(shot, left + half, top, half, height, human))
      << "the survivor stands right";
  // Around the models, their view's own backdrop; nowhere the stage that the camera watches
  // behind the lobby.
  EXPECT_GT(CountShowing(shot, left, top, half / 4, height, app::kLobbyModelBackdrop), half / 4 * height / 2);
  // The lobby's backdrop: its gradient, each row a colour between its top and bottom colours.
  const window::Surface back = window::SurfaceFor("loby_back");
  auto between = [](int v, float a, float b) { return v >= std::min(a, b) * 255 - 4 && v <= std::max(a, b) * 255 + 4; };
  int plain = 0, area = 0;
  for (int y = 100; y < 320; ++y)
    for (int x = 20; x < 300; ++x, ++area) {
      auto p = shot.Rgb(x, y);
      plain += between(p[0], back.top.r, back.bottom.r) && between(p[1], back.top.g, back.bottom.g) &&
               between(p[2], back.top.b, back.bottom.b);
    }
  EXPECT_GT(plain, area * 95 / 100);
}

}  // namespace
}  // namespace avatar_test
