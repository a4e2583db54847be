#include "app/interface_layout_parts.h"

#include <functional>
#include <string>

#include "lobby/server_connect_code.h"
#include "lobby/server_manager.h"
#include "profile/character_manager.h"
#include "names/nickname_text.h"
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
  if (!info) return;
  engine::Ref<InfoManager> target(info);
  engine::Ref<widgets::Input> field(&input);
  std::function<void()> submit = [target, field, submitTo] {
    if (target && field) ((*target).*submitTo)(field->Value());
  };
  ok.AddOnClick(submit);
  input.AddOnSubmit(submit);
}

}  // namespace

void BuildCharWindow(Layout& l, GameObject& root, UIManager& m, WindowManager& windows, CharacterManager* chars,
                     ShopManager* shopper) {
  GameObject& w = l.Window("CharWindow", root, 1100, 620, "loby_button_char", true);
  int d = kWindowDepth + 1;
  auto arrows = [&](const char* side, float x) {
    auto& left = l.Button(std::string(side) + "Left", w, x - 150, -220, 60, 60, d);
    auto& right = l.Button(std::string(side) + "Right", w, x + 150, -220, 60, 60, d);
    // At the buttons' own depth: the shop page, later in the tree, covers them.
    l.Sprite("Arrow", left.gameObject(), 0, 0, 44, 44, "arrow_left", d);
    l.Sprite("Arrow", right.gameObject(), 0, 0, 44, 44, "arrow_right", d);
    if (!chars) return;
    std::string handler = std::string("Loby") + side + "_";
    left.AddOnClick(widgets::Action::Method(*chars, handler + "Left"));
    right.AddOnClick(widgets::Action::Method(*chars, handler + "Right"));
  };
  arrows("Zombie", -270);
  arrows("Human", 270);
  m.Char_ZombieSlot = &l.Text("Char_ZombieSlot", w, -270, -220, 120, 44, 30, d);
  m.Char_HumanSlot = &l.Text("Char_HumanSlot", w, 270, -220, 120, 44, 30, d);
  m.ZombiePickEff = &l.Effect("ZombiePickEff", w, -270, 20, 1.5f);
  m.HumanPickEff = &l.Effect("HumanPickEff", w, 270, 20, 1.5f);
  m.ZombieUpgradeEff = &l.Effect("ZombieUpgradeEff", w, -270, 20, 2.0f);
  m.ZombieUpgradeSucessEff = &l.Effect("ZombieUpgradeSucessEff", w, -270, 20, 1.5f);
  m.ZombieUpgradeFailEff = &l.Effect("ZombieUpgradeFailEff", w, -270, 20, 1.5f);
  auto& charTab = l.Button("CharTab", w, -420, 270, 160, 50, d, "loby_button_char");
  charTab.AddOnClick(widgets::Action::Method(windows, "Char_Open"));
  auto& shopTab = l.Button("ShopTab", w, -250, 270, 160, 50, d, "loby_button_shop");
  shopTab.AddOnClick(widgets::Action::Method(windows, "Shop_Open"));

  // The shop page lies over the character page inside the same window.
  GameObject& shop = l.Panel("ShopWindow", &w, 0, -40, 1000, 460, d);
  l.Sprite("Back", shop, 0, 0, 1000, 460, "window_back", d);
  auto buy = [&](const char* name, float x, float y, const char* label, const char* handler) {
    auto& button = l.Button(name, shop, x, y, 200, 70, d + 1, label);
    if (shopper) button.AddOnClick(widgets::Action::Method(*shopper, handler));
  };
  buy("ZombiePick", -330, -150, "shop_pick_zombie", "pickzombieChar");
  buy("HumanPick", -110, -150, "shop_pick_human", "pickhumanChar");
  buy("ZombieDecoPick", 110, -150, "shop_pick_zombie_deco", "pickDecoZombie");
  buy("HumanDecoPick", 330, -150, "shop_pick_human_deco", "pickDecoHuman");
  buy("ZombieUpgrade", -330, -60, "shop_upgrade_zombie", "UpgradeZombie");
  l.Button("NickChange", shop, 330, -60, 200, 70, d + 1, "shop_nickchange");
  shop.SetActive(false);

  m.CharWindow = &w;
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
  GameObject* shop = root.Find("CharWindow/ShopWindow/NickChange");
  if (shop) l.Opens(*shop->GetComponent<widgets::Button>(), w);
}

void BuildChannelWindow(Layout& l, GameObject& root, UIManager& m, ServerManager* server) {
  GameObject& w = l.Window("ChannelWindow", root, 640, 360, "channel", true);
  int d = kWindowDepth + 1;
  l.Text("RoomNameLabel", w, -200, 60, 180, 40, 24, d, "ui_window_roomname");
  auto& name = l.Input("ChannelInput", w, 80, 60, 340, 50, d);
  name.SetCharacterLimit(14);
  auto& secret = l.Toggle("SecretChannel", w, 0, -20, d, "ui_window_roomvisible");
  auto& join = l.Button("JoinButton", w, 0, -120, 200, 60, d, "ui_window_connect");
  if (server) {
    // The join button hands over the entered name, the secret toggle and the window itself.
    engine::Ref<ServerManager> target(server);
    engine::Ref<widgets::Input> input(&name);
    engine::Ref<widgets::Toggle> toggle(&secret);
    engine::Ref<GameObject> window(&w);
    join.AddOnClick(widgets::Action([target, input, toggle, window] {
      if (target && input && toggle) target->OnJoinChannel(input->Value(), toggle->Value(), window.Get());
    }));
  }
  m.ChannelWindow = &w;
}

void BuildServerWindow(Layout& l, GameObject& root, UIManager& m, ServerManager* server) {
  GameObject& w = l.Window("ServerWindow", root, 900, 560, "server", true);
  static constexpr const char* kServers[] = {"server_best",    "server_kor",     "server_japan",  "server_sasia",
                                             "server_europe",  "server_east_us", "server_west_us", "server_canada",
                                             "server_aus",     "server_samerica", "server_in",     "server_rus",
                                             "server_ruse",    "server_single"};
  for (int i = 0; i < 14; ++i) {
    float x = -300 + static_cast<float>(i % 3) * 300;
    float y = 180 - static_cast<float>(i / 3) * 85;
    auto& button = l.Button("Server" + std::to_string(i), w, x, y, 260, 70, kWindowDepth + 1, kServers[i]);
    // Each button carries its choice; a click restarts with it.
    auto& code = button.gameObject().AddComponent<ServerConnectCode>();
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
  for (const LanguageButton& lang : {LanguageButton{"LangKR", -180, "한국어", "setKR"},
                                     LanguageButton{"LangUS", 0, "English", "setUS"},
                                     LanguageButton{"LangJP", 180, "日本語", "setJP"}}) {
    auto& b = l.Button(lang.name, w, lang.x, -150, 140, 60, d);
    b.gameObject().Find("Label")->GetComponent<widgets::Label>()->SetText(lang.caption);
    if (language) b.AddOnClick(widgets::Action::Method(*language, lang.handler));
  }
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
  auto& info = w.AddComponent<Infowindow>();
  info.label = &l.Text("Text", w, 0, 0, 620, 300, 24, kWindowDepth + 1);
}

}  // namespace app::layout
