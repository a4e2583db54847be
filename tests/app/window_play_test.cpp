// The game's window as a player meets it: what the frame draws while items are held, the
// items lying on the stage, the back button, and which window is on top and takes the taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/back_button.h"
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "core/static_manager.h"
#include "looks/deco.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/utf8.h"
#include "platform/window/input_router.h"
#include "platform/window/widget_draw_list.h"
#include "profile/character_manager.h"
#include "profile/encrypted_prefs.h"
#include "profile/info_manager.h"
#include "support/game/avatar_world.h"
#include "text/lang_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_count_text.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_box.h"
#include "ui/window_layer.h"
#include "ui/window_manager.h"
#include "world/item.h"
#include "world/item_looks.h"
#include "world/item_manager.h"
#include "world/item_resources.h"
#include "world/item_zombie.h"

namespace avatar_test {
namespace {

// Checks the running game from the player's side: what is drawn, what a tap hits and what the back
// button closes. Tests change state through the hub's managers or widgets found by path, let
// frames pass so that the change takes effect, then read the paint order, the mesh draw list or
// the tap target. Measure replaces a real font with half the font size per character, so five
// characters at size 20 are 50 wide on any machine. The free helpers between the tests boil the
// draw lists down to meshes, colours, points or positions that can be compared.
float Measure(std::string_view text, int size, bool) {
  return static_cast<float>(utf8::Length(text)) * static_cast<float>(size) * 0.5f;
}

// Starts each test in the lobby with the first-name window closed. The accessors ask hub() again
// at each call, so a test keeps no manager from before a change of scene.
class WindowPlay : public AvatarWorld {
 protected:
  void SetUp() override {
    AvatarWorld::SetUp();
    // A fatal failure in the base only leaves the base's SetUp, so without this return the lines
    // below would go on with a world that is not ready.
    if (HasFatalFailure()) return;
    CloseFirstNameWindow();
    hub()->UI->inLoby();
    Frames(1);
  }
  std::vector<window::DrawItem> Draw() { return window::BuildDrawList(*world, Measure); }
  UIManager& ui() { return *hub()->UI; }
  WindowManager& windows() { return *hub()->UI->Window; }
  engine::GameObject& Find(const std::string& path) {
    engine::GameObject* o = world->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Dialogs are told by their UI_TextBox, so anything else under the panel is not counted.
  size_t OpenDialogs() { return ui().WindowPanel->GetComponentsInChildren<UI_TextBox>().size(); }
  // Where a tap in the middle of a widget lands.
  widgets::Widget* TapTarget(const widgets::Widget& w) {
    // The rect is a corner and a size: with x at -50 and a width of 100, the tap goes to x = 0.
    widgets::Rect r = w.ScreenRect();
    return window::InputRouter::TargetAt(*world, {r.x + r.width / 2, r.y + r.height / 2});
  }
};

// ---- items -------------------------------------------------------------------------------------

TEST_F(WindowPlay, AHeldItemShowsItsIconInItsSlotAndKeepsTheViewOfTheStage) {
  ui().inGame();
  hub()->Controll->HumanButtons->SetActive(true);
  const float screen = widgets::kReferenceWidth * widgets::kReferenceHeight;
  for (int kind = 0; kind < kItemKindCount; ++kind) {
    SCOPED_TRACE(kind);
    // Emptied first, so that each kind is the only item held and its icon is the one in slot 0.
    hub()->Item->ClearItem();
    hub()->Item->addItem(kind);
    Frames(1);
    engine::GameObject* icon = hub()->Item->Slot[0]->Child(0);
    ASSERT_NE(icon, nullptr);
    widgets::Rect r = icon->GetComponent<widgets::Sprite>()->ScreenRect();
    EXPECT_NEAR(r.width, 170, 1) << "the inventory's scale on a unit sprite";
    widgets::Rect slot = hub()->Item->Slot[0]->GetComponent<widgets::Button>()->ScreenRect();
    EXPECT_NEAR(r.x + r.width / 2, slot.x + slot.width / 2, 1);
    // The whole draw list is checked, not just the icon, so a large fill from any other widget
    // fails too.
    for (const window::DrawItem& item : Draw())
      EXPECT_LT(item.rect.width * item.rect.height, screen / 8) << "a fill over the play area " << item.rect.width;
  }
}

// The mesh draw items of an object and everything under it.
std::vector<render::DrawItem> MeshesOf(const render::DrawList& list, const engine::GameObject& root) {
  std::vector<render::DrawItem> out;
  for (const render::DrawItem& item : list.items) {
    // An item without a source cannot be traced to an object, so it belongs to no root.
    if (item.kind != render::DrawItem::Kind::Mesh || !item.source) continue;
    const engine::GameObject& o = item.source->gameObject();
    // The root is compared on its own so that a mesh sitting directly on it counts as well.
    if (&o == &root || o.IsChildOf(&root)) out.push_back(item);
  }
  return out;
}

std::set<std::string> ColoursOf(const std::vector<render::DrawItem>& items) {
  // Channels are cut to steps of 0.05, so 0.52 and 0.54 both become 10 and count as one colour. As
  // a set, the result does not depend on the order of the parts or on how many share a colour.
  std::set<std::string> out;
  for (const auto& i : items)
    out.insert(std::to_string(static_cast<int>(i.color.r * 20)) + "," +
               std::to_string(static_cast<int>(i.color.g * 20)) + "," +
               std::to_string(static_cast<int>(i.color.b * 20)));
  return out;
}

TEST_F(WindowPlay, EveryFloorItemAndZombiePickupIsAModelOfItsOwnWhereItLies) {
  std::vector<std::string> paths;
  // The order of this list matters: items and before are filled in the same order and share its
  // index.
  for (int kind = 0; kind < kItemKindCount; ++kind) paths.push_back(kFloorItemPrefix + std::to_string(kind));
  paths.push_back(kZombieItemPath);
  for (int kind = 0; kind < kZombiePickupKinds; ++kind) paths.push_back(kZombiePickupPrefix + std::to_string(kind));
  paths.push_back(Item_Zombie::kArrowPath);
  Create({}, {6, 0, 0});  // a survivor for the arrow to point at

  std::vector<engine::GameObject*> items;
  for (size_t i = 0; i < paths.size(); ++i) {
    // One unit apart along x: the first item lies at -4.5, the fourth at -1.5, all half a unit
    // above the floor.
    engine::Vec3 at = kFloor + engine::Vec3{-4.5f + static_cast<float>(i), 0.5f, 0};
    items.push_back(world->Instantiate(*world->LoadPrefab(paths[i]), at, {}, hub()->L_ZombieItem.Get()));
    ASSERT_NE(items.back(), nullptr) << paths[i];
  }
  Frames(1);
  // An item without a Model child falls back to its first child, which keeps one entry per item so
  // that before[i] matches items[i].
  std::vector<engine::Vec3> before;
  for (auto* item : items)
    before.push_back(item->Find("Model") ? item->Find("Model")->Position() : item->Child(0)->Position());
  RunFor(0.3);
  // A copy of the main view, so moving it to face the row leaves the game's own camera alone.
  render::View view = *render::RendererOf(*world).mainView();
  view.position = kFloor + engine::Vec3{0, 1, -9};
  view.rotation = {};
  render::DrawList list = render::BuildDrawList(*world, view);

  // A set of colour sets: two items with the same colours collapse into one entry, and the size
  // check at the end then fails.
  std::set<std::set<std::string>> looks;
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    std::vector<render::DrawItem> meshes = MeshesOf(list, *items[i]);
    ASSERT_GE(meshes.size(), 2u) << "a model of several parts";
    render::Bounds box;
    for (const auto& m : meshes) {
      const render::Mesh* mesh = render::RendererOf(*world).meshes.Get(m.mesh);
      ASSERT_NE(mesh, nullptr);
      // Each part's bounds are taken to world space first, so the box spans the whole model and
      // can be compared with the item's position.
      box.Add(mesh->bounds.Transformed(m.world));
    }
    engine::Vec3 at = items[i]->Position();
    // The limit is under half the gap between neighbours, so a model drawn at the next item's
    // place cannot pass.
    EXPECT_LT((box.Center() - at).Length(), 0.4f) << "drawn where it lies";
    // Width and height are added, so a tall thin model passes as well as a flat wide one.
    EXPECT_GT(box.Extents().x + box.Extents().y, 0.18f) << "large enough to read from across the stage";
    looks.insert(ColoursOf(meshes));
    if (paths[i] != Item_Zombie::kArrowPath) {
      engine::GameObject* model = items[i]->Find("Model");
      ASSERT_NE(model, nullptr);
      EXPECT_GT((model->Position() - before[i]).Length(), 1e-3f) << "it bobs";
    }
  }
  EXPECT_EQ(looks.size(), items.size()) << "each kind in colours of its own";
}

// The world points of every drawn vertex of an item's model, pulled a little toward the middle
// of its part, so that each lies on what the player sees of the part and not on its rim.
std::vector<engine::Vec3> DrawnPointsOf(engine::World& world, const render::View& view, engine::GameObject& item) {
  std::vector<engine::Vec3> points;
  // The draw list is built anew at each call, so the points follow the model as it bobs and turns.
  for (const render::DrawItem& part : MeshesOf(render::BuildDrawList(world, view), item)) {
    const render::Mesh* mesh = render::RendererOf(world).meshes.Get(part.mesh);
    if (!mesh) continue;
    engine::Vec3 middle = part.world.TransformPoint(mesh->bounds.Center());
    for (const render::Vertex& v : mesh->vertices) {
      engine::Vec3 at = part.world.TransformPoint(v.position);
      // Moves the point 5% of the way to the middle: a vertex 1 unit out ends up 0.95 out.
      points.push_back(at + (middle - at) * 0.05f);
    }
  }
  return points;
}

// A survivor standing at an item taps it anywhere it is drawn, while it bobs and turns, and
// at any depth of the floor: each point's ray reaches the item's pick volume, and a tap on
// the topmost drawn point picks the item up.
TEST_F(WindowPlay, ATapOnAnyDrawnPointOfAFloorItemReachesItAndPicksItUp) {
  ui().inGame();
  Player_Controller& me = Create({.name = "Ann"});
  ControllManager& controll = *hub()->Controll;
  controll.PC = &me.gameObject();
  controll.setJoystic(0);
  engine::Camera& cam = *hub()->Camera->cam;
  // Must come before the position is set, or the follow camera could move away from it in the
  // frames that follow.
  hub()->Camera->SetEnabled(false);  // the follow camera at rest: straight behind and above the feet
  cam.gameObject().SetPosition(kFloor +
                               engine::Vec3{0, StaticManager::Human_Camera_fary, -StaticManager::Human_Camera_farz});
  Frames(2);
  for (int kind = 0; kind < kItemKindCount; ++kind) {
    for (float depth : {-1.0f, 0.0f, 1.0f}) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " at depth " + std::to_string(depth));
      // The final check expects the list to hold this kind and nothing else, so items from the
      // rounds before must go.
      hub()->Item->ClearItem();
      engine::Vec3 at = kFloor + engine::Vec3{0.3f, 0.5f, depth};
      // A Ref rather than a plain pointer: it turns false once the object is destroyed, which is
      // how the test sees the pickup. The turn differs by kind, 25 degrees for kind 0 and 105 for
      // kind 2.
      engine::Ref<engine::GameObject> item =
          world->Instantiate(*world->LoadPrefab(kFloorItemPrefix + std::to_string(kind)), at,
                             engine::Quat::Euler(0, 40.0f * static_cast<float>(kind) + 25, 0), hub()->L_Item.Get());
      int missed = 0, points = 0;
      engine::Vec3 top = at;                        // the highest point drawn in the last frame
      for (int sample = 0; sample < 8; ++sample) {  // a whole turn of the model, and its bob
        RunFor(0.5);
        // Started over in each sample, because the tap after the loop has to aim at a point of the
        // last frame, not at a higher one from earlier in the bob.
        top = at;
        for (engine::Vec3 point : DrawnPointsOf(*world, *render::RendererOf(*world).mainView(), *item)) {
          // The point goes to the screen and back out as a ray, the way a tap at that pixel would.
          engine::Vec3 screen = cam.WorldToScreenPoint(point);
          engine::Ray ray = cam.ScreenPointToRay({screen.x, screen.y});
          auto hit = engine::PhysicsOf(*world).Raycast(ray.origin, ray.direction, 20, controll.itemPickLayer);
          ++points;
          // The collider hit must sit on the item's own root object; a hit on anything else in the
          // pick layer is a miss.
          if (!hit || !hit->collider || &hit->collider->gameObject() != item.Get()) ++missed;
          if (point.y > top.y) top = point;
        }
      }
      // Without this, a model that draws nothing would pass with no points missed.
      EXPECT_GT(points, 100);
      EXPECT_EQ(missed, 0) << "of " << points << " drawn points";
      engine::Vec3 screen = cam.WorldToScreenPoint(top);
      // No frame runs between the last sample and this press, so the point is still where it was
      // drawn. Press and release fall in separate frames, as with a real tap.
      input::Current().Press(0, {screen.x, screen.y});
      Frames(1);
      input::Current().Release(0, {screen.x, screen.y});
      Frames(2);
      EXPECT_FALSE(item) << "a tap on the top of the drawn item, " << top.y - at.y << " above its middle";
      EXPECT_EQ(hub()->Item->ItemList, std::vector<int>{kind});
      // After a failed pickup the item would still lie there and could take the next round's rays.
      if (item) engine::Destroy(item.Get());
    }
  }
}

// ---- the back button -------------------------------------------------------------------------

TEST_F(WindowPlay, BackClosesTheTopmostThingOneAPressAndOnlyThenAsksToLeaveOnce) {
  engine::GameObject& chars = *windows().CharWindow;
  engine::GameObject& change = Find("UI/Window/NickChangeWindow");
  // Three layers are stacked from the bottom up, the shop, the change window and a dialog, so that
  // each press has just one right thing to close.
  windows().Shop_Open();
  change.SetActive(true);
  ui().TextBoxB1(350, 200, "a dialog");
  Frames(1);
  ASSERT_EQ(OpenDialogs(), 1u);

  app::PressBack(*world);
  Frames(1);
  EXPECT_EQ(OpenDialogs(), 0u) << "the dialog first";
  EXPECT_TRUE(change.ActiveSelf());
  app::PressBack(*world);
  Frames(1);
  EXPECT_FALSE(change.ActiveSelf()) << "then the change window over the shop";
  EXPECT_TRUE(chars.ActiveSelf());
  app::PressBack(*world);
  Frames(1);
  EXPECT_FALSE(chars.ActiveSelf()) << "then the shop";
  EXPECT_EQ(OpenDialogs(), 0u);

  for (bool inMatch : {false, true}) {
    SCOPED_TRACE(inMatch ? "in a match" : "in the lobby");
    // Only this flag differs between the two rounds, and it decides which question the exit box
    // asks.
    game().inGame = inMatch;
    app::PressBack(*world);
    Frames(1);
    ASSERT_EQ(OpenDialogs(), 1u) << "nothing open: the exit box";
    UI_TextBox* box = ui().WindowPanel->GetComponentInChildren<UI_TextBox>();
    EXPECT_EQ(box->UL->Text(), LangManager::Text(inMatch ? "ui_loby_exit" : "ui_game_exit"));
    app::PressBack(*world);
    Frames(1);
    EXPECT_EQ(OpenDialogs(), 0u) << "a second press closes the box instead of stacking another";
    EXPECT_FALSE(world->QuitRequested());
    // The lobby panel is checked in the lobby round only; in the match round inMatch makes this
    // true by itself.
    EXPECT_TRUE(hub()->UI->LobyPanel->ActiveSelf() || inMatch) << "cancel: nothing left";
  }
}

// ---- depth and taps --------------------------------------------------------------------------

size_t PaintIndex(const std::vector<window::VisibleWidget>& order, const widgets::Widget* w) {
  // The list is in paint order, so a larger index is drawn later and lies on top. A widget that is
  // not visible records a failure and yields the list's size.
  auto it = std::find_if(order.begin(), order.end(), [&](const window::VisibleWidget& v) { return v.widget == w; });
  EXPECT_NE(it, order.end());
  return static_cast<size_t>(it - order.begin());
}

TEST_F(WindowPlay, TheWindowOpenedLastIsDrawnOverTheOthersAndAloneTakesTaps) {
  windows().Shop_Open();
  engine::GameObject& change = Find("UI/Window/NickChangeWindow");
  // Opened after the shop, which is what should put it on top.
  change.SetActive(true);
  Frames(1);
  auto& upgrade = *Find("UI/Window/CharWindow/ShopWindow/ZombieUpgrade").GetComponent<widgets::Button>();
  auto& nickChange = *Find("UI/Window/CharWindow/ShopWindow/NickChange").GetComponent<widgets::Button>();
  auto& confirm = *Find("UI/Window/NickChangeWindow/NickChangeButton").GetComponent<widgets::Button>();
  auto& changeBack = *Find("UI/Window/NickChangeWindow/Back").GetComponent<widgets::Sprite>();
  std::vector<window::VisibleWidget> order = window::VisibleWidgets(*world);
  for (const widgets::Widget* shopButton :
       {static_cast<const widgets::Widget*>(&upgrade), static_cast<const widgets::Widget*>(&nickChange)})
    EXPECT_LT(PaintIndex(order, shopButton), PaintIndex(order, &changeBack)) << "the shop shows through";
  EXPECT_EQ(TapTarget(confirm), &confirm);
  // Every part of the character window that the change window covers is out of reach.
  widgets::Rect face = changeBack.ScreenRect();
  int covered = 0;
  for (widgets::Button* b : windows().CharWindow->GetComponentsInChildren<widgets::Button>()) {
    widgets::Rect r = b->ScreenRect();
    // The common part of button and face: a button from 0 to 100 under a face from 60 to 200 gives
    // 60 to 100, and the tap goes to 80. The button's own middle, at 50, would miss the face.
    float left = std::max(r.x, face.x), right = std::min(r.x + r.width, face.x + face.width);
    float bottom = std::max(r.y, face.y), top = std::min(r.y + r.height, face.y + face.height);
    // Skips buttons that the face does not touch, and a window's own face, which carries the
    // WindowLayer.
    if (left >= right || bottom >= top || b->gameObject().GetComponent<WindowLayer>()) continue;
    ++covered;
    widgets::Widget* hit = window::InputRouter::TargetAt(*world, {(left + right) / 2, (bottom + top) / 2});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->gameObject().IsChildOf(&change) || &hit->gameObject() == &change) << b->gameObject().Name();
  }
  // Makes sure the loop tested something, as it would also pass if no button were covered.
  EXPECT_GT(covered, 0);
  // Reopening the shop's window brings it back on top.
  change.SetActive(false);
  // Switched off and on so that the change window is once more the last one opened; the shop must
  // then win by being reopened after it.
  change.SetActive(true);
  windows().CharWindow->SetActive(false);
  windows().Shop_Open();
  // The list is a snapshot, so it has to be taken again after windows open or close.
  order = window::VisibleWidgets(*world);
  EXPECT_GT(PaintIndex(order, &upgrade), PaintIndex(order, &changeBack));

  // A window's face keeps taps from the lobby beneath it.
  change.SetActive(false);
  windows().CharWindow->SetActive(false);
  widgets::Button* play = Find("UI/LobyPanel/PlayButton").GetComponent<widgets::Button>();
  // Shows that the button can be reached first, so the changed target below is due to the window.
  ASSERT_EQ(TapTarget(*play), play);
  windows().Char_Open();
  EXPECT_NE(TapTarget(*play), play);
}

TEST_F(WindowPlay, AlertLinesAndTheCountdownStandAboveWindowsAndBelowDialogs) {
  Find("UI/Window/NickChangeWindow").SetActive(true);
  ui().TextBoxB1(350, 200, "a dialog");
  ui().AlertText->addText("Error", 5);
  ui().CountText->gameObject().SetActive(true);
  Frames(2);
  std::vector<window::VisibleWidget> order = window::VisibleWidgets(*world);
  size_t windowBack = PaintIndex(order, Find("UI/Window/NickChangeWindow/Back").GetComponent<widgets::Sprite>());
  size_t dialogBack = PaintIndex(order, ui().WindowPanel->GetComponentInChildren<UI_TextBox>()->UT.Get());
  // The line has to be showing for its place in the paint order to mean anything.
  ASSERT_GT(ui().AlertText->UL->Alpha(), 0);
  size_t alert = PaintIndex(order, ui().AlertText->UL.Get());
  EXPECT_GT(alert, windowBack);
  EXPECT_LT(alert, dialogBack) << "a dialog waits for an answer: nothing covers it";
  auto* count = ui().CountText->gameObject().GetComponent<widgets::Label>();
  // Text and alpha are set by hand, so the label shows without a real countdown running. The order
  // is then read again, with no frame in between that could change them back.
  count->SetText("3");
  count->SetAlpha(1);
  order = window::VisibleWidgets(*world);
  EXPECT_GT(PaintIndex(order, count),
            PaintIndex(order, Find("UI/Window/NickChangeWindow/Back").GetComponent<widgets::Sprite>()));
}

}  // namespace
}  // namespace avatar_test

namespace avatar_test {
namespace {

TEST_F(WindowPlay, ALadderIsDrawnAsRailsAndRungsBehindTheClimbingAvatar) {
  std::vector<render::MeshRenderer*> ladders;
  // Ladders are found by tag under every root, wherever the stage keeps them; the first one stands
  // for all.
  for (engine::GameObject* root : world->Roots())
    for (render::MeshRenderer* look : root->GetComponentsInChildren<render::MeshRenderer>())
      if (look->gameObject().Tag() == "Obj_Ladder") ladders.push_back(look);
  ASSERT_FALSE(ladders.empty()) << "the built stage has ladders";
  render::MeshTable& table = render::RendererOf(*world).meshes;
  const render::Mesh* mesh = table.Get(ladders[0]->MeshIn(table));
  ASSERT_NE(mesh, nullptr);
  auto* volume = ladders[0]->gameObject().GetComponent<engine::BoxCollider>();
  ASSERT_NE(volume, nullptr);
  // Heights at which the faces change: a rung's top and bottom each; a solid box has two.
  std::set<int> heights;
  // Rounded to hundredths so that float noise does not split one height into two. Each rung adds
  // two heights and the rails' ends two more, so seven rungs would give 16.
  for (const render::Vertex& v : mesh->vertices) heights.insert(static_cast<int>(std::lround(v.position.y * 100)));
  EXPECT_GE(heights.size(), 16u) << "rungs with gaps between them";
  // Larger z is farther from the camera, so even the nearest vertex has to lie beyond the middle
  // of the climbing volume.
  EXPECT_GT(mesh->bounds.min.z, volume->Center().z) << "behind the plane the avatar climbs in";
  // The drawn ladder is as tall as the volume that can be climbed.
  EXPECT_NEAR(mesh->bounds.max.y - mesh->bounds.min.y, volume->Size().y, 0.05f);
}

}  // namespace
}  // namespace avatar_test

namespace avatar_test {
namespace {

// The meshes the character window's model view draws that belong to a decoration.
size_t DecoMeshesSeen(engine::World& world, const render::ModelView& view) {
  // Walks from each mesh's object up through its parents and stops at the first Deco, so a mesh
  // counts once even under nested decorations. An item without a source starts at null and is
  // passed over.
  size_t n = 0;
  for (const render::DrawItem& item : render::BuildDrawList(world, view.GetView()).items)
    for (const engine::GameObject* o = item.source ? &item.source->gameObject() : nullptr; o; o = o->Parent())
      if (o->GetComponent<Deco>()) {
        ++n;
        break;
      }
  return n;
}

TEST_F(WindowPlay, TheCharacterWindowShowsTheSelectedSlotsWithTheirDecorations) {
  // The number at the end of a key is the slot: the survivor's look goes into slot 2, the zombie's
  // into slot 1. All are stored before the shop opens.
  EncryptedPrefs& store = EncryptedPrefs::Install(*world);
  store.SetInt("HumanCharacter2", 5);
  store.SetInt("HumanDeco2", 3);
  store.SetInt("ZombieCharacter1", 4);
  store.SetInt("ZombieDeco1", 7);
  windows().Shop_Open();
  auto* view = Find("UI/Window/CharWindow/CharModels").GetComponent<render::ModelView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Visible());
  // Begins at slot 1, so that one step to the right lands on 2 whatever was selected before.
  hub()->Char->SelectSlot(1, true, false);
  hub()->Char->LobyHuman_Right();  // browsing to slot 2
  Frames(1);
  EXPECT_EQ(ui().Char_HumanSlot->PlainText(), "2 / 20");
  EXPECT_GE(DecoMeshesSeen(*world, *view), 2u) << "both slots' decorations";

  // A decoration bought for the shown survivor slot shows on its model at once.
  store.SetInt("HumanDeco2", 0);
  // Selecting the slot again makes the model follow the cleared value, so the count below is taken
  // without the survivor's decoration.
  hub()->Char->SelectSlot(2, false, false);
  Frames(1);
  size_t before = DecoMeshesSeen(*world, *view);
  hub()->Info->addGold(500);
  ASSERT_TRUE(widgets::Press(*world, "UI/Window/CharWindow/ShopWindow/HumanDecoPick"));
  Frames(1);
  UI_TextBox* confirm = ui().WindowPanel->GetComponentInChildren<UI_TextBox>();
  ASSERT_NE(confirm, nullptr);
  // Checks that the dialog has this button before clicking it, and that the click was taken.
  ASSERT_TRUE(confirm->UB2 && confirm->UB2->Click());
  // Leaves time for the purchase to finish and the model to be dressed.
  RunFor(3);
  EXPECT_GT(EncryptedPrefs::Install(*world).GetInt("HumanDeco2", 0), 0);
  // Compared with the earlier count rather than a fixed number, since the decoration bought may
  // have any number of meshes.
  EXPECT_GT(DecoMeshesSeen(*world, *view), before);
}

}  // namespace
}  // namespace avatar_test
