#include "app/interface_layout.h"

#include "app/interface_layout_parts.h"
#include "core/main_manager.h"
#include "profile/info_manager.h"
#include "profile/shop_manager.h"
#include "ui/screen_log.h"
#include "ui/ui_manager.h"
#include "ui/ui_reward.h"
#include "ui/ui_screen_reward.h"
#include "ui/window_manager.h"
#include "world/item_resources.h"

namespace app {

using namespace layout;

void RegisterInterfacePrefabs(engine::World& world) {
  world.RegisterPrefab("UI/TextBox", BuildTextBox);
  // A won round's reward stands between the winners' line and the player's name tag; a
  // video's in the middle.
  world.RegisterPrefab(UI_ScreenReward::kGamePath, [](GameObject& root) { BuildScreenReward(root, 30); });
  world.RegisterPrefab(UI_ScreenReward::kScreenPath, [](GameObject& root) { BuildScreenReward(root, 0); });
  world.RegisterPrefab(UI_Reward::kPath, BuildWorldReward);
  for (int em = 1; em <= kEmoticonCount; ++em) RegisterEmoticonResource(world, em);
}

engine::GameObject& BuildInterface(engine::World& world, MainManager& hub, const InterfaceOptions& options) {
  if (!world.LoadPrefab("UI/TextBox")) RegisterInterfacePrefabs(world);
  UIManager& m = *hub.UI;
  Layout l(world);
  GameObject& ui = world.CreateObject("UI");
  auto& screen = ui.AddComponent<widgets::Group>();
  screen.SetSize(widgets::kReferenceWidth, widgets::kReferenceHeight);

  BuildTopPanel(l, ui, m);
  BuildLobbyPanel(l, ui, m);
  BuildGamePanel(l, ui, m);
  BuildControllerPanel(l, ui, m, hub.Controll.Get(), hub.Item.Get());
  BuildTimerAndStatus(l, ui, m);
  BuildChat(l, ui, m);
  BuildAlerts(l, ui, m);
  // Windows stand above the screens, so they come after them in the tree.
  GameObject& windowRoot = l.Panel("Window", &ui, 0, 0, 1280, 720, kWindowDepth);
  auto& windows = windowRoot.AddComponent<WindowManager>();
  m.Window = &windows;
  ShopManager* shopper = hub.Info ? hub.Info->gameObject().GetComponent<ShopManager>() : nullptr;
  BuildCharWindow(l, windowRoot, m, windows, hub.Char.Get(), shopper);
  // The first-nickname window shows on the login screen, where the window root is off.
  BuildNickWindow(l, ui, windows, hub.Info.Get());
  BuildNickChangeWindow(l, windowRoot, hub.Info.Get());
  BuildChannelWindow(l, windowRoot, m, hub.Server.Get());
  BuildServerWindow(l, windowRoot, m, hub.Server.Get());
  BuildOptionWindow(l, windowRoot, m, hub.Sound.Get(), hub.Lang.Get());
  BuildInfoWindow(l, windowRoot);
  BuildOverlays(l, ui, m, hub.Server.Get());
  BindLobbyButtons(l, ui, m, windows, hub.Game.Get());
  BindAdButtons(ui, hub.AD.Get());
  BindButtonSounds(ui, hub.Sound.Get());

  // The login screen until a connection step switches screens.
  m.inLogin();
  if (options.logScreen) ui.AddComponent<ScreenLog>();
  return ui;
}

}  // namespace app
