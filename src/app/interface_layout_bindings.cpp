#include <utility>

#include "app/interface_layout_parts.h"
#include "match/game_manager.h"
#include "profile/ad_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"

namespace app::layout {
namespace {

widgets::Button& ButtonAt(GameObject& ui, const char* path) { return *ui.Find(path)->GetComponent<widgets::Button>(); }

}  // namespace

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
  for (auto [path, field] :
       {std::pair{"LobyPanel/ADButton", &ADManager::LobyAD}, {"GamePanel/ADButton", &ADManager::GameAD}}) {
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
    // A window's face only keeps taps from what lies beneath: it makes no sound.
    if (b->gameObject().GetComponent<WindowLayer>()) continue;
    const std::string& name = b->gameObject().Name();
    bool arrow = name.ends_with("Left") || name.ends_with("Right");
    const char* method = name == "PlayButton" ? "GameJoinSound" : arrow ? "LRButtonSound" : "ButtonSound";
    b->AddOnClick(widgets::Action::Method(*sound, method));
  }
}

}  // namespace app::layout
