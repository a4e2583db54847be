#include <string>

#include "app/interface_layout_parts.h"
#include "lobby/server_manager.h"
#include "platform/audio.h"
#include "ui/multifalse.h"
#include "ui/ui_manager.h"
#include "ui/ui_screen_reward.h"
#include "ui/ui_text_box.h"

namespace app::layout {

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
  layout.Sprite("Shade", body.gameObject(), 0, 0, widgets::kReferenceWidth, widgets::kReferenceHeight, "dialog_shade",
                kDialogDepth);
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
  layout.Sprite("ExpIcon", root, 40, 0, 44, 44, "exp", d + 1);
  reward.ExpText = &layout.Text("ExpText", root, 130, 0, 130, 50, 34, d + 1);
  auto& sound = root.AddComponent<audio::Source>();
  sound.playOnStart = false;
  sound.clip = audio::MixerOf(root.world()).LoadClip("Sound/UpgradeSucessSound");
  reward.AS = &sound;
}

// ---- the window panel and the overlays ---------------------------------------------------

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

}  // namespace app::layout
