#pragma once
// What every part of the interface is built with: the depth bands and the Layout helpers
// that create widgets with their sprites and captions.
#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/widgets.h"
#include "text/lang_label.h"
#include "ui/window_buttons.h"
#include "ui/window_layer.h"

namespace app::layout {

constexpr int kEmoticonCount = 4;  // the emoticon panel's buttons, numbered from 1

using engine::GameObject;

// Depth bands: screens below windows; the alert lines and the countdown above every window
// (a window never hides what the game tells the player); the dialog boxes, which wait for an
// answer, above those; the busy overlay on top. An open window moves up within its band
// (ui/window_layer.h), which ends below the alerts however many windows are open.
constexpr int kScreenDepth = 0;
constexpr int kWindowDepth = WindowLayer::kBaseDepth;
constexpr int kAlertDepth = 190;
constexpr int kDialogDepth = 200;
constexpr int kOverlayDepth = 300;
// The scene's seven windows, all open at once, still stand below the alerts.
static_assert(kWindowDepth + 7 * WindowLayer::kBandDepths <= kAlertDepth);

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

  widgets::Label& Text(const std::string& name, GameObject& parent, float x, float y, int w, int h, int font, int depth,
                       const std::string& key = {}) {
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
    // A caption stays on one line: a long one is drawn smaller instead of breaking.
    Text("Label", o, 0, 0, w - 10, h - 10, std::min(26, h - 14), depth + 1, key).SetMultiLine(false);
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

  // A check box with its caption on the right, `w` wide in all.
  widgets::Toggle& Toggle(const std::string& name, GameObject& parent, float x, float y, int depth,
                          const std::string& key, int w = 200) {
    GameObject& o = Object(name, &parent, x, y);
    auto& t = o.AddComponent<widgets::Toggle>();
    t.SetSize(w, 50);
    t.SetDepth(depth);
    float box = 25 - static_cast<float>(w) / 2;
    Sprite("Back", o, box, 0, 44, 44, "check_back", depth);
    t.SetCheckMark(&Sprite("Check", o, box, 0, 36, 36, "check", depth + 1));
    Text("Label", o, 25, 0, w - 50, 44, 24, depth + 1, key).SetMultiLine(false);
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
    o.AddComponent<WindowLayer>();
    // Taps on the window's face stop there instead of reaching what lies beneath.
    auto& face = o.AddComponent<widgets::Button>();
    face.SetSize(w, h);
    face.SetDepth(kWindowDepth);
    Sprite("Back", o, 0, 0, w, h, "window_back", kWindowDepth);
    Text("Title", o, 0, static_cast<float>(h) / 2 - 30, w - 140, 44, 30, kWindowDepth + 1, titleKey);
    if (closable) {
      auto& close = Button("Close", o, static_cast<float>(w) / 2 - 55, static_cast<float>(h) / 2 - 30, 90, 50,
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

}  // namespace app::layout
