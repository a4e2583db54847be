#include "app/interface_layout.h"

#include <string>

#include "controls/controll_manager.h"
#include "controls/joystick.h"
#include "core/main_manager.h"
#include "core/server_connect_code.h"
#include "ui/chat_text.h"
#include "lobby/list_user_block.h"
#include "world/effect_looks.h"
#include "lobby/secret_toggle.h"
#include "lobby/server_manager.h"
#include "lobby/user_list.h"
#include "match/game_manager.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/widgets.h"
#include "profile/character_manager.h"
#include "profile/ad_manager.h"
#include "names/nickname_text.h"
#include "profile/info_manager.h"
#include "profile/shop_manager.h"
#include "text/lang_label.h"
#include "text/lang_manager.h"
#include "ui/fps.h"
#include "ui/infowindow.h"
#include "ui/limit_text.h"
#include "ui/multifalse.h"
#include "ui/screen_log.h"
#include "ui/sound_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_count_text.h"
#include "controls/ui_action_counter.h"
#include "ui/ui_reward.h"
#include "ui/ui_screen_reward.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_box.h"
#include "ui/window_buttons.h"
#include "ui/window_manager.h"
#include "world/item_manager.h"
#include "world/item_resources.h"

namespace app {
namespace {

constexpr int kEmoticonCount = 4;  // the emoticon panel's buttons, numbered from 1

using engine::GameObject;
using engine::Vec3;

// Depth bands: screens below windows, windows below dialogs, the overlay on top.
constexpr int kScreenDepth = 0;
constexpr int kAlertDepth = 50;
constexpr int kWindowDepth = 100;
constexpr int kDialogDepth = 200;
constexpr int kOverlayDepth = 300;

class Layout {
 public:
  explicit Layout(engine::World& world) : world_(world) {}

  GameObject& Object(const std::string& name, GameObject* parent, float x = 0, float y = 0) {
    GameObject& o = world_.CreateObject(name, parent);
    o.SetLocalPosition({x, y, 0});
    return o;
  }

  // A panel: an invisible group covering the area that its children use.
  GameObject& Panel(const std::string& name, GameObject* parent, float x, float y, int w, int h, int depth) {
    GameObject& o = Object(name, parent, x, y);
    auto& g = o.AddComponent<widgets::Group>();
    g.SetSize(w, h);
    g.SetDepth(depth);
    return o;
  }

  widgets::Sprite& Sprite(const std::string& name, GameObject& parent, float x, float y, int w, int h,
                          const std::string& sprite, int depth) {
    auto& s = Object(name, &parent, x, y).AddComponent<widgets::Sprite>();
    s.SetSpriteName(sprite);
    s.SetSize(w, h);
    s.SetDepth(depth);
    return s;
  }

  widgets::Label& Text(const std::string& name, GameObject& parent, float x, float y, int w, int h, int font,
                       int depth, const std::string& key = {}) {
    GameObject& o = Object(name, &parent, x, y);
    auto& l = o.AddComponent<widgets::Label>();
    l.SetSize(w, h);
    l.SetFontSize(font);
    l.SetDepth(depth);
    if (!key.empty()) o.AddComponent<LangLabel>().Key = key;
    return l;
  }

  // A button with its background sprite and caption (a text key, or none).
  widgets::Button& Button(const std::string& name, GameObject& parent, float x, float y, int w, int h, int depth,
                          const std::string& key = {}) {
    GameObject& o = Object(name, &parent, x, y);
    auto& b = o.AddComponent<widgets::Button>();
    b.SetSize(w, h);
    b.SetDepth(depth);
    Sprite("Back", o, 0, 0, w, h, "button", depth);
    Text("Label", o, 0, 0, w - 10, h - 10, 26, depth + 1, key);
    return b;
  }

  // A slider with its back and fill sprites.
  widgets::Slider& Slider(const std::string& name, GameObject& parent, float x, float y, int w, int h, int depth,
                          const std::string& fillSprite) {
    GameObject& o = Object(name, &parent, x, y);
    auto& s = o.AddComponent<widgets::Slider>();
    s.SetSize(w, h);
    s.SetDepth(depth);
    Sprite("Back", o, 0, 0, w, h, "bar_back", depth);
    s.SetForeground(&Sprite("Fill", o, 0, 0, w, h, fillSprite, depth + 1));
    return s;
  }

  widgets::Toggle& Toggle(const std::string& name, GameObject& parent, float x, float y, int depth,
                          const std::string& key) {
    GameObject& o = Object(name, &parent, x, y);
    auto& t = o.AddComponent<widgets::Toggle>();
    t.SetSize(200, 50);
    t.SetDepth(depth);
    Sprite("Back", o, -75, 0, 44, 44, "check_back", depth);
    t.SetCheckMark(&Sprite("Check", o, -75, 0, 36, 36, "check", depth + 1));
    Text("Label", o, 25, 0, 150, 44, 24, depth + 1, key);
    return t;
  }

  widgets::Input& Input(const std::string& name, GameObject& parent, float x, float y, int w, int h, int depth) {
    GameObject& o = Object(name, &parent, x, y);
    auto& in = o.AddComponent<widgets::Input>();
    in.SetSize(w, h);
    in.SetDepth(depth);
    Sprite("Back", o, 0, 0, w, h, "input_back", depth);
    in.SetLabel(&Text("Label", o, 0, 0, w - 16, h - 8, 24, depth + 1));
    return in;
  }

  // A window: a framed, centred panel with a title and (unless it cannot be left) a close
  // button. Starts closed.
  GameObject& Window(const std::string& name, GameObject& parent, int w, int h, const std::string& titleKey,
                     bool closable) {
    GameObject& o = Panel(name, &parent, 0, 0, w, h, kWindowDepth);
    Sprite("Back", o, 0, 0, w, h, "window_back", kWindowDepth);
    Text("Title", o, 0, static_cast<float>(h) / 2 - 30, w - 140, 44, 30, kWindowDepth + 1, titleKey);
    if (closable) {
      auto& close = Button("Close", o, static_cast<float>(w) / 2 - 40, static_cast<float>(h) / 2 - 30, 60, 50,
                           kWindowDepth + 2, "ui_window_close");
      auto& handler = close.gameObject().AddComponent<WindowClose>();
      handler.Window = &o;
      close.AddOnClick(widgets::Action::Method(handler, "Close"));
    }
    o.SetActive(false);
    return o;
  }

  // A button that opens a window.
  void Opens(widgets::Button& button, GameObject& window) {
    auto& handler = button.gameObject().AddComponent<WindowOpen>();
    handler.Window = &window;
    button.AddOnClick(widgets::Action::Method(handler, "Open"));
  }

  widgets::ParticleEffect& Effect(const std::string& name, GameObject& parent, float x, float y, float seconds) {
    auto& e = Object(name, &parent, x, y).AddComponent<widgets::ParticleEffect>();
    e.duration = seconds;
    return e;
  }

 private:
  engine::World& world_;
};

// ---- the dialog box ----------------------------------------------------------------------

void BuildTextBox(GameObject& root) {
  Layout layout(root.world());
  auto& group = root.AddComponent<widgets::Group>();
  group.SetSize(widgets::kReferenceWidth, widgets::kReferenceHeight);
  group.SetDepth(kDialogDepth);
  auto& box = root.AddComponent<UI_TextBox>();
  // The body covers the whole screen: a box without buttons closes on any tap, and taps
  // never reach what lies under an open box.
  auto& body = layout.Object("MainB", &root).AddComponent<widgets::Button>();
  body.SetSize(widgets::kReferenceWidth, widgets::kReferenceHeight);
  body.SetDepth(kDialogDepth);
  // Dimmed, not hidden: the game goes on under the box.
  layout.Sprite("Shade", body.gameObject(), 0, 0, widgets::kReferenceWidth, widgets::kReferenceHeight, "dialog_shade", kDialogDepth);
  box.MainB = &body;
  box.UT = &layout.Sprite("UT", root, 0, 0, 400, 200, "dialog_back", kDialogDepth + 1);
  box.UT->SetMinSize(120, 90);
  box.UL = &layout.Text("UL", root, 0, 0, 356, 134, 30, kDialogDepth + 2);
  GameObject& title = layout.Object("UTitle", &root);
  box.UTitle = &title.AddComponent<widgets::Texture>();
  box.UTitle->SetSize(280, 50);
  box.UTitle->SetDepth(kDialogDepth + 2);
  box.UTT = &layout.Text("UTT", title, 0, 0, 260, 40, 28, kDialogDepth + 3);
  title.SetActive(false);
  engine::Ref<widgets::Button>* buttons[] = {&box.UB1, &box.UB2, &box.UB3};
  engine::Ref<widgets::Label>* captions[] = {&box.UB1L, &box.UB2L, &box.UB3L};
  for (int i = 0; i < 3; ++i) {
    std::string name = "UB" + std::to_string(i + 1);
    auto& b = layout.Button(name, root, 0, 0, 160, 60, kDialogDepth + 4);
    *buttons[i] = &b;
    // The caption is the button's own label; no text key, the factory sets it.
    *captions[i] = b.gameObject().Find("Label")->GetComponent<widgets::Label>();
    b.gameObject().SetActive(false);
  }
}

// ---- the screen reward pop-ups -----------------------------------------------------------

// A framed strip with the gold and the experience gained, and the gain sound.
void BuildScreenReward(GameObject& root, float y) {
  Layout layout(root.world());
  root.SetLocalPosition({0, y, 0});
  auto& group = root.AddComponent<widgets::Group>();
  group.SetSize(420, 90);
  group.SetDepth(kDialogDepth + 10);
  auto& reward = root.AddComponent<UI_ScreenReward>();
  int d = kDialogDepth + 10;
  layout.Sprite("Back", root, 0, 0, 420, 90, "dialog_back", d);
  layout.Sprite("CoinIcon", root, -170, 0, 44, 44, "coin", d + 1);
  reward.CoinText = &layout.Text("CoinText", root, -80, 0, 130, 50, 34, d + 1);
  layout.Sprite("ExpIcon", root, 40, 0, 44, 44, "exp_fill", d + 1);
  reward.ExpText = &layout.Text("ExpText", root, 130, 0, 130, 50, 34, d + 1);
  auto& sound = root.AddComponent<audio::Source>();
  sound.playOnStart = false;
  sound.clip = audio::MixerOf(root.world()).LoadClip("Sound/UpgradeSucessSound");
  reward.AS = &sound;
}

// ---- the screens -------------------------------------------------------------------------

void BuildTopPanel(Layout& l, GameObject& ui, UIManager& m) {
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
void BuildUserList(Layout& l, GameObject& panel, float x, float y, bool joined) {
  GameObject& o = l.Object(joined ? "UserList" : "TeamList", &panel, x, y);
  auto& list = o.AddComponent<UserList>();
  list.Userlist = joined;
  list.ListBack = &l.Sprite("ListBack", o, 0, 0, 220, 240, "list_back", kScreenDepth + 1).gameObject();
  list.label = &l.Text("Label", o, 0, 0, 200, 220, 16, kScreenDepth + 2);
}

// The lobby's two models (the zombie left, the human right, on the interface layer), seen
// through the middle of the lobby under its buttons.
void BuildLobbyModelView(Layout& l, GameObject& loby) {
  auto& view = l.Object("LobyModels", &loby, kLobbyModelRect.x + kLobbyModelRect.width / 2,
                        kLobbyModelRect.y + kLobbyModelRect.height / 2)
                   .AddComponent<render::ModelView>();
  view.SetSize(static_cast<int>(kLobbyModelRect.width), static_cast<int>(kLobbyModelRect.height));
  view.SetDepth(kScreenDepth);
  view.position = {0, 1, -5.5f};
  view.verticalFov = 30;
  view.background = kLobbyModelBackdrop;
}

void BuildLobbyPanel(Layout& l, GameObject& ui, UIManager& m) {
  GameObject& loby = l.Panel("LobyPanel", &ui, 0, 0, 1280, 720, kScreenDepth);
  m.LobyPanel = &loby;
  // The lobby is a room of its own: the match the camera keeps watching stays behind it.
  l.Sprite("LobyBack", loby, 0, 0, 1280, 720, "loby_back", kScreenDepth);
  m.Info_Coin2Text = &l.Text("Info_Coin2Text", loby, 420, 250, 200, 40, 28, kScreenDepth + 1);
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
  engine::Ref<SecretToggle> handler(&secret);
  m.SecretToggle->AddOnChange(widgets::Action([handler] {
    if (handler) handler->OnToggles();
  }));
  BuildUserList(l, loby, -510, 170, true);
  BuildLobbyModelView(l, loby);
  auto& quit = l.Button("ExitButton", loby, 590, 250, 80, 60, kScreenDepth + 1, "ui_window_close");
  quit.AddOnClick(widgets::Action::Method(m, "ExitApplicationCall"));
}

void BuildGamePanel(Layout& l, GameObject& ui, UIManager& m) {
  GameObject& game = l.Panel("GamePanel", &ui, 0, 0, 1280, 720, kScreenDepth);
  m.GamePanel = &game;
  l.Sprite("HumanIcon", game, -150, 250, 40, 40, "icon_human", kScreenDepth + 1);
  l.Sprite("ZombieIcon", game, 90, 250, 40, 40, "icon_zombie", kScreenDepth + 1);
  auto pulse = [&](const char* name, float x) {
    auto& label = l.Text(name, game, x, 250, 80, 40, 30, kScreenDepth + 1);
    auto& limit = label.gameObject().AddComponent<LimitText>();
    limit.UL = &label;
    return &limit;
  };
  m.HumanLimit = pulse("HumanLimit", -90);
  m.ZombieLimit = pulse("ZombieLimit", 150);
  m.HP = &l.Slider("HP", game, 0, -320, 400, 24, kScreenDepth + 1, "hp_fill");
  l.Button("ADButton", game, 470, -250, 260, 70, kScreenDepth + 1, "loby_button_ad");
  BuildUserList(l, game, -520, 110, false);  // top left: the right side holds the jump buttons
  auto& exit = l.Button("ExitButton", game, 590, 250, 80, 60, kScreenDepth + 1, "ui_window_close");
  exit.AddOnClick(widgets::Action::Method(m, "ExitGameCall"));
}

// A round button of the controls with the fill that shows its cooldown.
widgets::Button& ControlButton(Layout& l, GameObject& panel, const char* name, float x, float y, int size,
                               ControllManager* controll, const char* handler, const std::string& key,
                               engine::Ref<widgets::Sprite>* fill = nullptr) {
  auto& b = l.Button(name, panel, x, y, size, size, kScreenDepth + 11, key);
  if (fill) *fill = &l.Sprite("Fill", b.gameObject(), 0, 0, size, size, "cooldown_fill", kScreenDepth + 12);
  if (fill) (*fill)->SetFillAmount(0);
  if (controll) b.AddOnClick(widgets::Action::Method(*controll, handler));
  return b;
}

// The heal's progress: a ring that empties with the seconds left in its middle; hidden
// until a heal starts.
GameObject& BuildActionCounter(Layout& l, GameObject& panel) {
  GameObject& root = l.Object("ActionCounter", &panel, 0, 120);
  auto& counter = root.AddComponent<UI_ActionCounter>();
  counter.texture = &l.Sprite("Fill", root, 0, 0, 110, 110, "stick_pad", kScreenDepth + 11);
  counter.Counttext = &l.Text("Counttext", root, 0, 0, 80, 60, 40, kScreenDepth + 12);
  root.SetActive(false);
  return root;
}

// The survivor's item slots and emoticon button, the emoticon panel, and the spectator's
// follow button.
void BuildActionButtons(Layout& l, GameObject& human, GameObject& spector, ControllManager* controll, ItemManager* items) {
  for (int slot = 0; slot < ItemManager::kSlots; ++slot) {
    engine::Ref<widgets::Sprite> fill;
    const char* name = slot == 0 ? "ItemButton1" : "ItemButton2";
    widgets::Button& b = ControlButton(l, human, name, 350, -100 + 150 * slot, 110, controll,
                                       slot == 0 ? "ItemUse1" : "ItemUse2", {}, &fill);
    fill->SetFillAmount(1);
    if (items) items->SlotTexture[static_cast<size_t>(slot)] = fill;
    if (items) items->Slot[static_cast<size_t>(slot)] = &b.gameObject();
  }
  engine::Ref<widgets::Sprite> emoticonFill;
  ControlButton(l, human, "EmoticonButton", 190, -260, 90, controll, "EmoticonOpen", "game_button_emoticon",
                &emoticonFill);
  GameObject& emoticons = l.Panel("Emoticon", &human, 190, -120, 380, 100, kScreenDepth + 11);
  for (int em = 1; em <= kEmoticonCount; ++em) {
    widgets::Button& b = l.Button("Emo" + std::to_string(em), emoticons, -140 + 95 * (em - 1), 0, 80, 80, kScreenDepth + 12);
    if (auto* face = b.gameObject().Find("Label")) face->GetComponent<widgets::Label>()->SetText(EmoticonFace(em));
    if (controll) b.AddOnClick(widgets::Action::Method(*controll, "sendEmo", {em}));
  }
  emoticons.SetActive(false);
  ControlButton(l, spector, "FollowButton", 510, -200, 120, controll, "CameraFollow", "game_button_follow");
  if (!controll) return;
  controll->EmoticonFill = emoticonFill;
  controll->Emoticon = &emoticons;
}

// The on-screen controls: the stick on the left, each side's buttons on the right.
void BuildControllerPanel(Layout& l, GameObject& ui, UIManager& m, ControllManager* controll, ItemManager* items) {
  GameObject& panel = l.Panel("ControllerPanel", &ui, 0, 0, 1280, 720, kScreenDepth + 10);
  m.ControllerPanel = &panel;
  GameObject& stickObject = l.Object("Joystick", &panel, -470, -190);
  auto& stick = stickObject.AddComponent<Joystick>();
  stick.Pad = &l.Sprite("Pad", stickObject, 0, 0, 220, 220, "stick_pad", kScreenDepth + 11);
  stick.Knob = &l.Sprite("Knob", stick.Pad->gameObject(), 0, 0, 90, 90, "stick_knob", kScreenDepth + 12);

  GameObject& human = l.Panel("HumanButtons", &panel, 0, 0, 1280, 720, kScreenDepth + 10);
  GameObject& zombie = l.Panel("ZombieButtons", &panel, 0, 0, 1280, 720, kScreenDepth + 10);
  GameObject& spector = l.Panel("SpectorButtons", &panel, 0, 0, 1280, 720, kScreenDepth + 10);
  engine::Ref<widgets::Sprite> humanFill, zombieFill, upFill;
  ControlButton(l, human, "JumpButton", 510, -200, 150, controll, "Jump", "game_button_jump", &humanFill);
  ControlButton(l, human, "SitButton", 350, -260, 100, controll, "Sit", "game_button_sit");
  ControlButton(l, zombie, "JumpButton", 510, -200, 150, controll, "Jump", "game_button_jump", &zombieFill);
  ControlButton(l, zombie, "UpJumpButton", 510, -30, 110, controll, "UpJump", "game_button_upjump", &upFill);
  BuildActionButtons(l, human, spector, controll, items);
  for (GameObject* p : {&human, &zombie, &spector}) p->SetActive(false);
  GameObject& counter = BuildActionCounter(l, panel);
  if (!controll) return;
  controll->ActionCounter = &counter;
  controll->HumanButtons = &human;
  controll->ZombieButtons = &zombie;
  controll->SpectorButtons = &spector;
  controll->HumanJumpFill = humanFill;
  controll->ZombieJumpFill = zombieFill;
  controll->ZombieUpJumpFill = upFill;
}

void BuildTimerAndStatus(Layout& l, GameObject& ui, UIManager& m) {
  GameObject& timer = l.Panel("Timer", &ui, 0, 290, 200, 50, kScreenDepth);
  l.Sprite("Back", timer, 0, 0, 200, 50, "timer_back", kScreenDepth);
  m.GameTimeText = &l.Text("GameTimeText", timer, 0, 0, 180, 44, 34, kScreenDepth + 1);
  m.Timer = &timer;
  auto& info = l.Text("GameInfoText", ui, 0, -350, 1200, 20, 16, kScreenDepth + 1);
  info.gameObject().AddComponent<Multifalse>();
  m.GameInfoText = &info;
  auto& fps = l.Object("FPS", &ui, 590, 345).AddComponent<FPS>();
  fps.UL = &fps.gameObject().AddComponent<widgets::Label>();
  fps.UL->SetSize(80, 24);
  fps.UL->SetFontSize(16);
}

void BuildChat(Layout& l, GameObject& ui, UIManager& m) {
  GameObject& chat = l.Panel("ChatPanel", &ui, -420, -130, 420, 300, kScreenDepth);
  auto& list = l.Object("Chat", &chat, 0, 20).AddComponent<widgets::TextList>();
  list.SetSize(400, 220);
  list.SetVisibleLineCount(8);
  list.SetDepth(kScreenDepth + 1);
  // The scroll bar belongs to the list: switching the chat list off hides it too.
  auto& slider = l.Slider("ChatSlider", list.gameObject(), 205, 0, 12, 220, kScreenDepth + 1, "scroll_thumb");
  list.SetScrollBar(&slider);
  auto& input = l.Input("ChatInput", chat, 0, -120, 400, 40, kScreenDepth + 1);
  input.SetCharacterLimit(chat::kMaxLineChars);
  input.AddOnSubmit(widgets::Action::Method(m, "sendChat"));
  l.Button("ChatClose", chat, 175, 140, 100, 40, kScreenDepth + 2, "loby_button_chat").AddOnClick(widgets::Action::Method(m, "ChatClose"));
  m.Chat = &list;
  m.ChatSlider = &slider;
  m.ChatInput = &input;

  // The block pop-up opens from its button and closes itself after a choice.
  GameObject& block = l.Object("ListUserBlock", &chat, 60, 140);
  auto& popup = block.AddComponent<widgets::PopupList>();
  popup.SetSize(300, 40);
  popup.SetDepth(kWindowDepth);
  auto& blocker = block.AddComponent<ListUserBlock>();
  blocker.UP = &popup;
  popup.AddOnChange(widgets::Action::Method(blocker, "Block"));
  block.SetActive(false);
  l.Opens(l.Button("BlockButton", chat, 70, 140, 100, 40, kScreenDepth + 2, "loby_button_block"), block);
}


void BuildAlerts(Layout& l, GameObject& ui, UIManager& m) {
  // Always on, so that the lines are awake and bound from the start.
  GameObject& alerts = l.Panel("Alerts", &ui, 0, 0, 1280, 720, kAlertDepth);
  auto line = [&](const char* name, float y, int font, bool alertSound, bool infoSound) {
    auto& label = l.Text(name, alerts, 0, y, 1100, font + 12, font, kAlertDepth);
    label.SetMultiLine(false);
    auto& a = label.gameObject().AddComponent<UI_AlertText>();
    a.AlretSound = alertSound;
    a.InfoSound = infoSound;
    return &a;
  };
  m.TopInfoText = line("TopInfoText", 220, 26, false, true);
  m.AlertText = line("AlertText", 130, 40, true, false);
  m.AlertText2 = line("AlertText2", 70, 28, false, true);
  auto& count = l.Text("CountText", alerts, 0, -10, 200, 120, 96, kAlertDepth);
  m.CountText = &count.gameObject().AddComponent<UI_CountText>();
}

// ---- the windows -------------------------------------------------------------------------

void BuildCharWindow(Layout& l, GameObject& root, UIManager& m, WindowManager& windows, CharacterManager* chars,
                     ShopManager* shopper) {
  GameObject& w = l.Window("CharWindow", root, 1100, 620, "loby_button_char", true);
  int d = kWindowDepth + 1;
  auto arrows = [&](const char* side, float x) {
    auto& left = l.Button(std::string(side) + "Left", w, x - 150, -220, 60, 60, d);
    auto& right = l.Button(std::string(side) + "Right", w, x + 150, -220, 60, 60, d);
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

void BuildOverlays(Layout& l, GameObject& ui, UIManager& m, ServerManager* server) {
  GameObject& panel = l.Panel("WindowPanel", &ui, 0, 0, 1280, 720, kDialogDepth);
  m.WindowPanel = &panel;

  GameObject& status = l.Panel("Server", &ui, 0, -60, 640, 80, kOverlayDepth);
  l.Sprite("Back", status, 0, 0, 640, 80, "status_back", kOverlayDepth);
  auto& label = l.Text("ServerLabel", status, 0, 0, 600, 60, 28, kOverlayDepth + 1);
  label.gameObject().AddComponent<Multifalse>();
  if (server) server->ServerLabel = &label;
  status.SetActive(false);
  m.Server = &status;

  GameObject& loading = l.Panel("Loading", &ui, 0, 0, 1280, 720, kOverlayDepth);
  auto& shade = l.Sprite("Shade", loading, 0, 0, 1280, 720, "black", kOverlayDepth);
  shade.SetAlpha(0.5f);
  // The spinner pulses for as long as the overlay shows.
  auto& spinner = l.Sprite("Spinner", loading, 0, 60, 80, 80, "spinner", kOverlayDepth + 1);
  auto& spin = spinner.gameObject().AddComponent<widgets::Tween>(widgets::Tween::Kind::Alpha);
  spin.from = {0.3f, 0, 0};
  spin.to = {1, 0, 0};
  spin.duration = 0.5f;
  spin.style = widgets::Tween::Style::PingPong;
  spin.Play();
  loading.SetActive(false);
  m.Loading = &loading;
}

widgets::Button& ButtonAt(GameObject& ui, const char* path) {
  return *ui.Find(path)->GetComponent<widgets::Button>();
}

// The lobby's buttons open the windows, which are built after the lobby.
void BindLobbyButtons(Layout& l, GameObject& ui, UIManager& m, WindowManager& windows, GameManager* game) {
  if (game) ButtonAt(ui, "LobyPanel/PlayButton").AddOnClick(widgets::Action::Method(*game, "JoinGame"));
  ButtonAt(ui, "LobyPanel/CharButton").AddOnClick(widgets::Action::Method(windows, "Char_Open"));
  ButtonAt(ui, "LobyPanel/ShopButton").AddOnClick(widgets::Action::Method(windows, "Shop_Open"));
  l.Opens(ButtonAt(ui, "LobyPanel/ChannelButton"), *m.ChannelWindow);
  l.Opens(ButtonAt(ui, "LobyPanel/ServerButton"), *m.ServerWindow);
  l.Opens(ButtonAt(ui, "LobyPanel/OptionButton"), *m.OpotionWindow);
}

// The two watch-ad buttons, hidden until a video is ready.
void BindAdButtons(GameObject& ui, ADManager* ad) {
  for (auto [path, field] : {std::pair{"LobyPanel/ADButton", &ADManager::LobyAD}, {"GamePanel/ADButton", &ADManager::GameAD}}) {
    widgets::Button& button = ButtonAt(ui, path);
    button.gameObject().SetActive(false);
    if (!ad) continue;
    ad->*field = &button.gameObject();
    button.AddOnClick(widgets::Action::Method(*ad, "RewardADCall"));
  }
}

// Every button of the screens and windows clicks: the play button with its own sound, the
// slot arrows with the left/right sound, the others with the button sound.
void BindButtonSounds(GameObject& ui, SoundManager* sound) {
  if (!sound) return;
  for (widgets::Button* b : ui.GetComponentsInChildren<widgets::Button>(true)) {
    const std::string& name = b->gameObject().Name();
    bool arrow = name.ends_with("Left") || name.ends_with("Right");
    const char* method = name == "PlayButton" ? "GameJoinSound" : arrow ? "LRButtonSound" : "ButtonSound";
    b->AddOnClick(widgets::Action::Method(*sound, method));
  }
}

}  // namespace

void RegisterInterfacePrefabs(engine::World& world) {
  world.RegisterPrefab("UI/TextBox", BuildTextBox);
  // A won round's reward stands high, clear of the end screen; a video's in the middle.
  world.RegisterPrefab(UI_ScreenReward::kGamePath, [](GameObject& root) { BuildScreenReward(root, 160); });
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
