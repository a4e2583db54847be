/*
 * Builds the top bar and the lobby screen, and stores the widgets that change later in the
 * UIManager's fields. BuildInterface runs these builders before the windows exist, so most lobby
 * buttons leave here without a click action and BindLobbyButtons and BindAdButtons find them
 * afterwards by path. Positions are centres in reference units, with the origin mid-screen and y
 * upward.
 */
#include "app/interface_layout.h"
#include "app/interface_layout_parts.h"
#include "lobby/secret_toggle.h"
#include "lobby/user_list.h"
#include "platform/render.h"
#include "ui/ui_manager.h"

namespace app::layout {
namespace {

// The lobby's two models (the zombie left, the human right, on the interface layer), seen
// through the middle of the lobby under its buttons.
void BuildLobbyModelView(Layout& l, GameObject& loby) {
  // The rectangle is given by its corner, an object by its centre: -300 + 600 / 2 = 0 and -200 +
  // 440 / 2 = 20, so the view sits at (0, 20).
  auto& view = l.Object("LobyModels", &loby, kLobbyModelRect.x + kLobbyModelRect.width / 2,
                        kLobbyModelRect.y + kLobbyModelRect.height / 2)
                   .AddComponent<render::ModelView>();
  view.SetSize(static_cast<int>(kLobbyModelRect.width), static_cast<int>(kLobbyModelRect.height));
  view.SetDepth(kScreenDepth);
  view.position = {0, 1, -5.5f};
  // At 5.5 units from the camera, 30 degrees cover 2 x 5.5 x tan 15, about 2.9 units of height;
  // changing the distance or the angle alone resizes the models on screen.
  view.verticalFov = 30;
  view.background = kLobbyModelBackdrop;
}

}  // namespace

void BuildTopPanel(Layout& l, GameObject& ui, UIManager& m) {
  // Centred at 330 and 60 high, the bar spans 300 to 360, flush with the top edge of the 720-high
  // screen.
  GameObject& top = l.Panel("TopPanel", &ui, 0, 330, 1280, 60, kScreenDepth);
  l.Sprite("Back", top, 0, 0, 1280, 60, "top_back", kScreenDepth);
  m.TopPanel = &top;
  m.Info_LevelText = &l.Text("Info_LevelText", top, -570, 0, 100, 40, 26, kScreenDepth + 1);
  m.Info_LevelExp = &l.Slider("Info_LevelExp", top, -400, 0, 220, 20, kScreenDepth + 1, "exp_fill");
  m.Info_LevelExp->SetValue(0);
  l.Sprite("CoinIcon", top, 240, 0, 40, 40, "coin", kScreenDepth + 1);
  m.Info_CoinText = &l.Text("Info_CoinText", top, 340, 0, 160, 40, 26, kScreenDepth + 1);
}

// A player list label with its background: the joined players, or the two sides.
void BuildUserList(Layout& l, GameObject& panel, float x, float y, bool joined, int w, int h) {
  GameObject& o = l.Object(joined ? "UserList" : "TeamList", &panel, x, y);
  auto& list = o.AddComponent<UserList>();
  list.Userlist = joined;
  list.ListBack = &l.Sprite("ListBack", o, 0, 0, w, h, "list_back", kScreenDepth + 1).gameObject();
  // 20 smaller than the background each way, which leaves a margin of 10 on every side.
  list.label = &l.Text("Label", o, 0, 0, w - 20, h - 20, 16, kScreenDepth + 2);
}

void BuildLobbyPanel(Layout& l, GameObject& ui, UIManager& m) {
  GameObject& loby = l.Panel("LobyPanel", &ui, 0, 0, 1280, 720, kScreenDepth);
  m.LobyPanel = &loby;
  // The lobby is a room of its own: the match the camera keeps watching stays behind it.
  l.Sprite("LobyBack", loby, 0, 0, 1280, 720, "loby_back", kScreenDepth);
  m.Info_Coin2Text = &l.Text("Info_Coin2Text", loby, 420, 250, 200, 40, 28, kScreenDepth + 1);
  // The names are part of the wiring: the binders look these buttons up by path, and
  // BindButtonSounds picks the play button's sound by its name, so a rename must be made there
  // too. The 160-wide buttons stand 170 apart, leaving gaps of 10.
  l.Button("PlayButton", loby, 470, -280, 260, 90, kScreenDepth + 1, "loby_button_start");
  l.Button("CharButton", loby, -540, -280, 160, 80, kScreenDepth + 1, "loby_button_char");
  l.Button("ShopButton", loby, -370, -280, 160, 80, kScreenDepth + 1, "loby_button_shop");
  l.Button("ChannelButton", loby, -200, -280, 160, 80, kScreenDepth + 1, "loby_button_cutomjoin");
  l.Button("ServerButton", loby, -30, -280, 160, 80, kScreenDepth + 1, "loby_button_server");
  l.Button("OptionButton", loby, 140, -280, 160, 80, kScreenDepth + 1, "loby_button_option");
  l.Button("ADButton", loby, 470, -180, 260, 70, kScreenDepth + 1, "loby_button_ad");
  m.SecretToggle = &l.Toggle("SecretToggle", loby, 470, -100, kScreenDepth + 1, "loby_button_secret");
  auto& secret = m.SecretToggle->gameObject().AddComponent<SecretToggle>();
  secret.toggle = m.SecretToggle.Get();
  // The action keeps a Ref and tests it at each change, so OnToggles runs only while the Ref still
  // holds the component.
  engine::Ref<SecretToggle> handler(&secret);
  m.SecretToggle->AddOnChange(widgets::Action([handler] {
    if (handler) handler->OnToggles();
  }));
  // Spans 50 to 290 in height, between the top bar's lower edge at 300 and the lobby chat's upper
  // edge at 45.
  BuildUserList(l, loby, -510, 170, true, 220, 240);
  BuildLobbyModelView(l, loby);
  auto& quit = l.Button("ExitButton", loby, 590, 250, 80, 60, kScreenDepth + 1, "ui_window_close");
  // Bound at once, unlike the buttons above, since its target m already exists.
  quit.AddOnClick(widgets::Action::Method(m, "ExitApplicationCall"));
}

}  // namespace app::layout
