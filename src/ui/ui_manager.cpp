/*
 * Switches the interface between its three screens, runs the exits from the match and the
 * application, and builds dialogs. Each screen goes through SetScreen; the lobby and the match
 * then also pick their music. The box methods get a dialog from NewBox, add its buttons and return
 * before the player answers, so the exit work sits in a button's action. A confirmed match exit
 * runs ExitGame, which brings back the lobby screen.
 */
#include "ui/ui_manager.h"

#include "core/main_manager.h"
#include "core/static_manager.h"
#include "platform/network.h"
#include "text/lang_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_text_box.h"
#include "ui/window_manager.h"

namespace {

constexpr int kExitDialogWidth = 550;
constexpr int kExitDialogHeight = 230;
constexpr int kDialogFontSize = 30;

SoundManager* Sound() { return MainManager::Get(&MainManager::Sound); }

// Through the networking service while in a room (offline rooms too), else locally.
void DestroyNetworked(engine::GameObject* object) {
  if (!object) return;
  network::Client* net = network::Current();
  // A network destroy that reports failure falls through to the local one, so the object does not
  // stay behind.
  if (net && net->InRoom() && net->Destroy(object)) return;
  engine::Destroy(object);
}

}  // namespace

// ---- screens -----------------------------------------------------------------------------

void UIManager::SetScreen(bool top, bool loby, bool game, bool controller, bool timer, bool window) {
  // Each call sets all six parts, so no panel stays on from the screen before.
  SetActive(TopPanel, top);
  SetActive(LobyPanel, loby);
  SetActive(GamePanel, game);
  SetActive(ControllerPanel, controller);
  SetActive(Timer, timer);
  if (Window) Window->gameObject().SetActive(window);
}

void UIManager::inLogin() { SetScreen(false, false, false, false, false, false); }

void UIManager::inLoby() {
  SetScreen(true, true, false, false, true, true);
  if (LocalControls* controls = CurrentControls()) controls->WatchAsSpectator();
  // The pick starts at 1, which leaves out track 0, the last-minute track.
  if (SoundManager* sound = Sound()) sound->setMusic("Loby", world().Rng().Range(1, StaticManager::LobyMusicCount), 1);
}

void UIManager::inGame() {
  SetScreen(true, false, true, true, true, true);
  // Match music plays at 0.4 of the saved volume: the default 0.33 becomes 0.132.
  if (SoundManager* sound = Sound())
    sound->setMusic("Game", world().Rng().Range(1, StaticManager::GameMusicCount), 0.4f);
}

// ---- exit flows --------------------------------------------------------------------------

void UIManager::ExitGameCall() {
  // The action runs after this method has returned, perhaps when the manager is gone, so it holds
  // a Ref and tests it first.
  engine::Ref<UIManager> self(this);
  TextBox2(
      kExitDialogWidth, kExitDialogHeight, LangManager::Text("ui_loby_exit"), LangManager::Text("ui_window_ok"),
      LangManager::Text("ui_window_cancle"),
      [self] {
        if (self) self->ExitGame();
      },
      nullptr);
}

// Works without a round or controls too: the screen still changes, and DestroyNetworked ignores a
// null object. The round is looked up once, before LeaveMatch, and the same pointer then gives the
// presence object to destroy.
void UIManager::ExitGame() {
  RoundState* round = CurrentRound();
  if (round) round->LeaveMatch();
  inLoby();
  if (round) DestroyNetworked(round->PresenceObject());
  if (LocalControls* controls = CurrentControls()) DestroyNetworked(controls->LocalAvatar());
}

void UIManager::ExitApplicationCall() {
  // The action captures the world and not this manager, as quitting needs nothing else.
  engine::World* w = &world();
  TextBox2(
      kExitDialogWidth, kExitDialogHeight, LangManager::Text("ui_game_exit"), LangManager::Text("ui_window_ok"),
      LangManager::Text("ui_window_cancle"), [w] { w->Quit(); }, nullptr);
}

// ---- dialog boxes ------------------------------------------------------------------------

UI_TextBox* UIManager::NewBox(int w, int h, const std::string& s) {
  const engine::Prefab* prefab = world().LoadPrefab("UI/TextBox");
  if (!prefab) {
    engine::LogError("the dialog resource UI/TextBox is missing");
    return nullptr;
  }
  engine::GameObject* root = world().Instantiate(*prefab, WindowPanel.Get());
  auto* box = root ? root->GetComponent<UI_TextBox>() : nullptr;
  if (!box) return nullptr;
  box->setBox(w, h, kDialogFontSize, s);
  box->setTitle(LangManager::Text("ui_window_alert"));
  return box;
}

void UIManager::TextBox(int w, int h, std::string s) { NewBox(w, h, s); }

void UIManager::TextBoxB1(int w, int h, std::string s) {
  if (UI_TextBox* box = NewBox(w, h, s)) box->setButton(LangManager::Text("ui_window_ok"), nullptr);
}

void UIManager::TextBox2(int w, int h, std::string s, std::string b1name, std::string b2name, DialogAction b1,
                         DialogAction b2) {
  UI_TextBox* box = NewBox(w, h, s);
  // Without a box both actions are dropped unrun, so a missing dialog never counts as a
  // confirmation.
  if (!box) return;
  // Cancel first, so that it stands on the right and the confirm button on the left.
  box->setButton(std::move(b2name), std::move(b2));
  box->setButton(std::move(b1name), std::move(b1));
}

const engine::MethodTable& UIManager::Methods() const {
  // Built on the first call and shared by all instances. The strings are the names to call by, so
  // they must stay as they are when a method is renamed.
  static const engine::MethodTable table = engine::MethodTable::Of<UIManager>()
                                               .Add("inLogin", &UIManager::inLogin)
                                               .Add("inLoby", &UIManager::inLoby)
                                               .Add("inGame", &UIManager::inGame)
                                               .Add("ExitGameCall", &UIManager::ExitGameCall)
                                               .Add("ExitGame", &UIManager::ExitGame)
                                               .Add("ExitApplicationCall", &UIManager::ExitApplicationCall)
                                               .Add("TextBox", &UIManager::TextBox)
                                               .Add("TextBoxB1", &UIManager::TextBoxB1)
                                               .Add("sendChat", &UIManager::sendChat)
                                               .Add("ChatClose", &UIManager::ChatClose)
                                               .Add("SystemMessageChat", &UIManager::SystemMessageChat);
  return table;
}
