#include <string>

#include "app/interface_layout_parts.h"
#include "controls/controll_manager.h"
#include "controls/joystick.h"
#include "controls/ui_action_counter.h"
#include "ui/fps.h"
#include "ui/limit_text.h"
#include "ui/multifalse.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_count_text.h"
#include "ui/ui_manager.h"
#include "world/effect_looks.h"
#include "world/item_manager.h"

namespace app::layout {
namespace {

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
void BuildActionButtons(Layout& l, GameObject& human, GameObject& spector, ControllManager* controll,
                        ItemManager* items) {
  for (int slot = 0; slot < ItemManager::kSlots; ++slot) {
    engine::Ref<widgets::Sprite> fill;
    const char* name = slot == 0 ? "ItemButton1" : "ItemButton2";
    // Far enough apart that the two held icons (170 px) do not meet.
    widgets::Button& b = ControlButton(l, human, name, 350, -100 + 175 * slot, 110, controll,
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
    widgets::Button& b =
        l.Button("Emo" + std::to_string(em), emoticons, -140 + 95 * (em - 1), 0, 80, 80, kScreenDepth + 12);
    if (auto* face = b.gameObject().Find("Label")) face->GetComponent<widgets::Label>()->SetText(EmoticonFace(em));
    if (controll) b.AddOnClick(widgets::Action::Method(*controll, "sendEmo", {em}));
  }
  emoticons.SetActive(false);
  ControlButton(l, spector, "FollowButton", 510, -200, 120, controll, "CameraFollow", "game_button_follow");
  if (!controll) return;
  controll->EmoticonFill = emoticonFill;
  controll->Emoticon = &emoticons;
}

}  // namespace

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
  // Bottom middle, between the stick and the side's buttons, above the health bar.
  l.Button("ADButton", game, 0, -255, 220, 60, kScreenDepth + 1, "loby_button_ad");
  // Right, between the exit button and the side's buttons: the top left holds the chat.
  BuildUserList(l, game, 542, 125, false, 185, 180);
  auto& exit = l.Button("ExitButton", game, 590, 250, 80, 60, kScreenDepth + 1, "ui_window_close");
  exit.AddOnClick(widgets::Action::Method(m, "ExitGameCall"));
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
  // Between the two above, clear of the countdown below, which it shows with in the wait.
  m.AlertText2 = line("AlertText2", 178, 28, false, true);
  // Above the player's name tag: the side view keeps the avatar just below the middle.
  auto& count = l.Text("CountText", alerts, 0, 45, 200, 100, 90, kAlertDepth);
  m.CountText = &count.gameObject().AddComponent<UI_CountText>();
}

}  // namespace app::layout
