/*
 * Lays out the interface's windows, one function for each, and ties their buttons, inputs and
 * sliders to the managers that act on them. Managers that come as pointers may be null: the
 * widgets are then still built, only without those handlers. References to most of the windows go
 * into the fields of UIManager or WindowManager, through which they are reached later. The order
 * of calls matters in one place: the nickname change window looks up a button of the character
 * window's shop page, so that window has to be built first under the same root.
 */
#include <functional>
#include <string>

#include "app/interface_layout.h"
#include "app/interface_layout_parts.h"
#include "lobby/server_connect_code.h"
#include "lobby/server_manager.h"
#include "names/nickname_text.h"
#include "platform/render.h"
#include "profile/character_manager.h"
#include "profile/info_manager.h"
#include "profile/shop_manager.h"
#include "text/lang_manager.h"
#include "ui/infowindow.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"

namespace app::layout {
namespace {

// A nickname form: its explanation, the name input and the confirm button; the button and
// the input's enter both hand the typed name to the handler.
void NickForm(Layout& l, GameObject& w, const std::string& infoKey, const std::string& prefix, InfoManager* info,
              void (InfoManager::*submitTo)(const std::string&)) {
  int d = kWindowDepth + 1;
  l.Text("Info", w, 0, 60, 560, 80, 24, d, infoKey);
  auto& input = l.Input(prefix + "Input", w, 0, -20, 420, 50, d);
  input.SetCharacterLimit(static_cast<int>(nickname_text::kMaxUnits));
  auto& ok = l.Button(prefix + "Button", w, 0, -110, 200, 60, d, "ui_window_ok");
  // Without a manager the form is still laid out, but neither the button nor enter does anything.
  if (!info) return;
  engine::Ref<InfoManager> target(info);
  engine::Ref<widgets::Input> field(&input);
  // The typed text is read when the form is submitted, not when it is built. The member pointer
  // chooses the handler, so one form serves both the first nickname and the paid change.
  std::function<void()> submit = [target, field, submitTo] {
    if (target && field) ((*target).*submitTo)(field->Value());
  };
  ok.AddOnClick(submit);
  input.AddOnSubmit(submit);
}

// The selected slots' characters, as the lobby shows them, seen through the window: the
// zombie on the left, the survivor on the right, each above its slot browser.
void CharModelView(Layout& l, GameObject& w) {
  // The view is 345 high around y 62, so it spans about -110 to 234: above the slot buttons, whose
  // top is at -120, and below the tabs, which start at 245.
  auto& view = l.Object("CharModels", &w, 0, 62).AddComponent<render::ModelView>();
  view.SetSize(700, 345);
  view.SetDepth(kWindowDepth + 1);
  // At 4.5 units from the models and 30 degrees of height, the view covers about 2.4 units in its
  // 345 pixels. A lobby model at x 1.2 thus appears about 172 pixels from the centre, right above
  // its slot browser at 170. Moving the models, the camera or the browsers calls for adjusting the
  // others.
  view.position = {0, 1, -4.5f};
  view.verticalFov = 30;
  view.background = kLobbyModelBackdrop;
}

// A shop button: its caption above, its price in gold below.
widgets::Button& PricedButton(Layout& l, GameObject& shop, const char* name, float x, float y, const char* key,
                              int price, int depth) {
  auto& button = l.Button(name, shop, x, y, 230, 60, depth, key);
  // The caption sits on the button's child named Label. Raised by 10 and 30 high it spans -5 to
  // 25, and the price below spans -28 to -6, so both fit in the 60 pixel button without touching.
  GameObject* caption = button.gameObject().Find("Label");
  caption->SetLocalPosition({0, 10, 0});
  auto* label = caption->GetComponent<widgets::Label>();
  label->SetSize(220, 30);
  label->SetFontSize(22);
  auto& cost = l.Text("Price", button.gameObject(), 0, -17, 220, 22, 18, depth + 1);
  // The bracketed parts are colour markup around the number: a price of 300 becomes "[FFD84A]300
  // G[-]". The price here is for display only and is not passed to a click handler.
  cost.SetText("[FFD84A]" + std::to_string(price) + " G[-]");
  cost.SetMultiLine(false);
  return button;
}

}  // namespace

// The character page and the shop share this one window: the shop is a panel inside it, and the
// two tabs call the WindowManager to change between them.
void BuildCharWindow(Layout& l, GameObject& root, UIManager& m, WindowManager& windows, CharacterManager* chars,
                     ShopManager* shopper) {
  GameObject& w = l.Window("CharWindow", root, 1100, 620, "loby_button_char", true);
  int d = kWindowDepth + 1;
  CharModelView(l, w);
  constexpr float kSlotRow = -150;
  // The side's name makes both the widget names and the handler names: "Zombie" gives ZombieLeft
  // and the handler LobyZombie_Left. Handlers are given as text, so the spelling has to match the
  // names CharacterManager is bound by.
  auto arrows = [&](const char* side, float x) {
    auto& left = l.Button(std::string(side) + "Left", w, x - 100, kSlotRow, 60, 60, d);
    auto& right = l.Button(std::string(side) + "Right", w, x + 100, kSlotRow, 60, 60, d);
    // At the buttons' own depth: the shop page, later in the tree, covers them.
    l.Sprite("Arrow", left.gameObject(), 0, 0, 44, 44, "arrow_left", d);
    l.Sprite("Arrow", right.gameObject(), 0, 0, 44, 44, "arrow_right", d);
    if (!chars) return;
    std::string handler = std::string("Loby") + side + "_";
    left.AddOnClick(widgets::Action::Method(*chars, handler + "Left"));
    right.AddOnClick(widgets::Action::Method(*chars, handler + "Right"));
  };
  arrows("Zombie", -170);
  arrows("Human", 170);
  // The slot text is 120 wide between arrows whose inner edges are 70 from the middle, which
  // leaves 10 pixels on each side.
  m.Char_ZombieSlot = &l.Text("Char_ZombieSlot", w, -170, kSlotRow, 120, 44, 30, d);
  m.Char_HumanSlot = &l.Text("Char_HumanSlot", w, 170, kSlotRow, 120, 44, 30, d);
  m.ZombiePickEff = &l.Effect("ZombiePickEff", w, -170, 60, 1.5f);
  m.HumanPickEff = &l.Effect("HumanPickEff", w, 170, 60, 1.5f);
  m.ZombieUpgradeEff = &l.Effect("ZombieUpgradeEff", w, -170, 60, 2.0f);
  m.ZombieUpgradeSucessEff = &l.Effect("ZombieUpgradeSucessEff", w, -170, 60, 1.5f);
  m.ZombieUpgradeFailEff = &l.Effect("ZombieUpgradeFailEff", w, -170, 60, 1.5f);
  auto& charTab = l.Button("CharTab", w, -420, 270, 160, 50, d, "loby_button_char");
  charTab.AddOnClick(widgets::Action::Method(windows, "Char_Open"));
  auto& shopTab = l.Button("ShopTab", w, -250, 270, 160, 50, d, "loby_button_shop");
  shopTab.AddOnClick(widgets::Action::Method(windows, "Shop_Open"));

  // The shop page: its buttons below the slot browsers, which stay in use (a purchase fills
  // the selected slot) with the models in view.
  GameObject& shop = l.Panel("ShopWindow", &w, 0, -250, 1000, 110, d);
  // Adds a priced button that calls a ShopManager method by name. The panel is captured by
  // reference, so the page must exist before this is used.
  auto buy = [&](const char* name, float x, float y, const char* label, int price, const char* handler) {
    auto& button = PricedButton(l, shop, name, x, y, label, price, d + 1);
    if (shopper) button.AddOnClick(widgets::Action::Method(*shopper, handler));
  };
  // Columns are 250 apart for buttons 230 wide, and the rows 65 apart for a height of 60, so
  // neighbours keep gaps of 20 and 5 pixels.
  buy("ZombiePick", -375, 25, "shop_pick_zombie", ShopManager::kCharacterPrice, "pickzombieChar");
  buy("HumanPick", -125, 25, "shop_pick_human", ShopManager::kCharacterPrice, "pickhumanChar");
  buy("ZombieDecoPick", 125, 25, "shop_pick_zombie_deco", ShopManager::kDecorationPrice, "pickDecoZombie");
  buy("HumanDecoPick", 375, 25, "shop_pick_human_deco", ShopManager::kDecorationPrice, "pickDecoHuman");
  buy("ZombieUpgrade", -375, -40, "shop_upgrade_zombie", ShopManager::kUpgradePrice, "UpgradeZombie");
  // This one gets no handler here: BuildNickChangeWindow finds it by its path and makes it open
  // that window. Renaming it or moving it to another parent would break the lookup.
  PricedButton(l, shop, "NickChange", 375, -40, "shop_nickchange", InfoManager::kNickChangeCost, d + 1);
  // The page starts hidden, so the window first shows the character page.
  shop.SetActive(false);

  m.CharWindow = &w;
  // Both managers need the window, but only the WindowManager gets the shop page.
  windows.CharWindow = &w;
  windows.ShopWindow = &shop;
}

void BuildNickWindow(Layout& l, GameObject& root, WindowManager& windows, InfoManager* info) {
  // The first name must be chosen: this window cannot be closed by the player.
  GameObject& w = l.Window("NickJoin", root, 640, 320, "ui_nickname", false);
  NickForm(l, w, "ui_nickname_info", "Nick", info, &InfoManager::Nick);
  windows.NickJoin = &w;
}

// The paid change of the nickname, opened from the shop.
void BuildNickChangeWindow(Layout& l, GameObject& root, InfoManager* info) {
  GameObject& w = l.Window("NickChangeWindow", root, 640, 320, "ui_nickname_change", true);
  NickForm(l, w, "ui_nickname_change_info", "NickChange", info, &InfoManager::Nickchange);
  // The path follows the object names given in BuildCharWindow. If the button is not found, this
  // window is still built, but nothing here opens it.
  GameObject* shop = root.Find("CharWindow/ShopWindow/NickChange");
  if (shop) l.Opens(*shop->GetComponent<widgets::Button>(), w);
}

void BuildChannelWindow(Layout& l, GameObject& root, UIManager& m, ServerManager* server) {
  GameObject& w = l.Window("ChannelWindow", root, 640, 360, "channel", true);
  int d = kWindowDepth + 1;
  l.Text("RoomNameLabel", w, -200, 60, 180, 40, 24, d, "ui_window_roomname");
  auto& name = l.Input("ChannelInput", w, 80, 60, 340, 50, d);
  name.SetCharacterLimit(14);
  auto& secret = l.Toggle("SecretChannel", w, 0, -20, d, "ui_window_roomvisible", 380);
  auto& join = l.Button("JoinButton", w, 0, -120, 200, 60, d, "ui_window_connect");
  if (server) {
    // The join button hands over the entered name, the secret toggle and the window itself.
    engine::Ref<ServerManager> target(server);
    engine::Ref<widgets::Input> input(&name);
    engine::Ref<widgets::Toggle> toggle(&secret);
    engine::Ref<GameObject> window(&w);
    // The name and the toggle are read at the moment of the click, so the handler gets the latest
    // entries. If the manager, the input or the toggle is gone, the click does nothing.
    join.AddOnClick(widgets::Action([target, input, toggle, window] {
      if (target && input && toggle) target->OnJoinChannel(input->Value(), toggle->Value(), window.Get());
    }));
  }
  m.ChannelWindow = &w;
}

void BuildServerWindow(Layout& l, GameObject& root, UIManager& m, ServerManager* server) {
  GameObject& w = l.Window("ServerWindow", root, 900, 560, "server", true);
  // The position in this table is the number handed to ConnectToSpeed, so reordering the entries
  // changes which choice a button stands for. The loop's count of 14 must follow the table's
  // length.
  static constexpr const char* kServers[] = {"server_best",   "server_kor",      "server_japan",   "server_sasia",
                                             "server_europe", "server_east_us",  "server_west_us", "server_canada",
                                             "server_aus",    "server_samerica", "server_in",      "server_rus",
                                             "server_ruse",   "server_single"};
  for (int i = 0; i < 14; ++i) {
    // Three columns, filled row by row. Button 7 is in column 1 and row 2, at x 0 and y 10; the
    // last, 13, is in row 4 at y -160. The row is divided as an integer before the cast, since a
    // fraction would make the buttons of a row slope.
    float x = -300 + static_cast<float>(i % 3) * 300;
    float y = 180 - static_cast<float>(i / 3) * 85;
    auto& button = l.Button("Server" + std::to_string(i), w, x, y, 260, 70, kWindowDepth + 1, kServers[i]);
    // Each button carries its choice; a click restarts with it.
    auto& code = button.gameObject().AddComponent<ServerConnectCode>();
    // The number is set even without a server manager; the click handler reads it back from this
    // component.
    code.ServerNumber = i;
    if (server) {
      engine::Ref<ServerManager> target(server);
      engine::Ref<ServerConnectCode> choice(&code);
      button.AddOnClick(widgets::Action([target, choice] {
        if (target && choice) target->ConnectToSpeed(choice->ServerNumber);
      }));
    }
  }
  m.ServerWindow = &w;
}

void BuildOptionWindow(Layout& l, GameObject& root, UIManager& m, SoundManager* sound, LangManager* language) {
  GameObject& w = l.Window("OpotionWindow", root, 640, 420, "loby_button_option", true);
  int d = kWindowDepth + 1;
  auto& music = l.Slider("Music", w, 60, 80, 360, 30, d, "bar_fill");
  auto& effects = l.Slider("Sound", w, 60, 10, 360, 30, d, "bar_fill");
  auto& size = l.Slider("Size", w, 60, -60, 360, 30, d, "bar_fill");
  l.Sprite("MusicIcon", w, -220, 80, 44, 44, "icon_music", d);
  l.Sprite("SoundIcon", w, -220, 10, 44, 44, "icon_sound", d);
  l.Sprite("LanguageIcon", w, -285, -150, 44, 44, "icon_language", d);
  // Each language is named in its own script, whatever the current language.
  struct LanguageButton {
    const char* name;
    float x;
    const char* caption;
    const char* handler;
  };
  for (const LanguageButton& lang :
       {LanguageButton{"LangKR", -180, "한국어", "setKR"}, LanguageButton{"LangUS", 0, "English", "setUS"},
        LanguageButton{"LangJP", 180, "日本語", "setJP"}}) {
    // The button is made without a text key, and its caption is written straight into the label.
    auto& b = l.Button(lang.name, w, lang.x, -150, 140, 60, d);
    b.gameObject().Find("Label")->GetComponent<widgets::Label>()->SetText(lang.caption);
    if (language) b.AddOnClick(widgets::Action::Method(*language, lang.handler));
  }
  // The component gets all three sliders whether or not there is a sound manager. Only the music
  // and effects sliders also get change handlers below.
  auto& volumes = w.AddComponent<VolumeSet>();
  volumes.Sound = &effects;
  volumes.Music = &music;
  volumes.Size = &size;
  if (sound) {
    music.AddOnChange(widgets::Action::Method(*sound, "setMusicVolume"));
    effects.AddOnChange(widgets::Action::Method(*sound, "setSoundVolume"));
  }
  m.OpotionWindow = &w;
}

void BuildInfoWindow(Layout& l, GameObject& root) {
  GameObject& w = l.Window("InfoWindow", root, 700, 420, "ui_window_alert", true);
  // No manager is given this window here; the component on the window object holds the text label
  // that its messages go to.
  auto& info = w.AddComponent<Infowindow>();
  info.label = &l.Text("Text", w, 0, 0, 620, 300, 24, kWindowDepth + 1);
}

}  // namespace app::layout
