// The SDL2 window: events in, frames out.
#include <SDL.h>

#include <cmath>
#include <map>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/font_locator.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/painter.h"
#include "platform/window.h"

namespace window {
namespace {

constexpr SDL_Color kBackdrop{10, 12, 18, 255};  // the reference screen behind every widget
constexpr double kCaretBlink = 0.5;              // seconds on, seconds off

class SdlWindow : public Window {
 public:
  SdlWindow(engine::World& world, SDL_Window* window, SDL_Renderer* renderer, const std::string& font)
      : owner_{window, renderer},
        world_(world),
        window_(window),
        renderer_(renderer),
        painter_(renderer, font),
        router_(InputRouterOf(world)) {}

  // The router is only referenced and can outlive this window, so callbacks installed through the
  // window are taken out of it again.
  ~SdlWindow() override {
    router_.SetBackHandler({});
    router_.SetPointerListener({});
    router_.SetControlKeyListener({});
  }

  // Drains all waiting events before looking at the quit flag, so input that arrived ahead of a
  // close request still gets queued.
  bool PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    return !world_.QuitRequested();
  }

  void Present() override {
    Render();
    SDL_RenderPresent(renderer_);
  }

  double NextFrameDelta() override { return pacer_.Next(world_.App().targetFrameRate); }

  void SetBackHandler(std::function<void()> fn) override { router_.SetBackHandler(std::move(fn)); }
  void SetPointerListener(std::function<void(const PointerEvent&)> fn) override {
    router_.SetPointerListener(std::move(fn));
  }
  void SetControlKeyListener(std::function<void(const ControlKeyEvent&)> fn) override {
    router_.SetControlKeyListener(std::move(fn));
  }

  int PixelWidth() const override { return OutputSize().first; }
  int PixelHeight() const override { return OutputSize().second; }

  // The extra Render also ends a text cache frame and overwrites the stats, though nothing is
  // presented.
  bool SaveScreenshot(const std::string& path) override {
    Render();  // the back buffer after a present is undefined: paint the frame again
    auto [w, h] = OutputSize();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // The surface's own pitch is passed because rows may be padded; a failed read skips the save,
    // so no blank picture is written.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              SDL_SaveBMP(s, path.c_str()) == 0;
    if (!ok) engine::LogWarning("window: screenshot failed: ", SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
  }

  FrameStats LastFrameStats() const override { return stats_; }

 private:
  // Destroys the SDL objects last, after the painter has released its textures.
  struct Owner {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Owner(SDL_Window* w, SDL_Renderer* r) : window(w), renderer(r) {}
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() {
      // The renderer goes before the window it draws to. Quitting the subsystems then gives back
      // the reference taken in Window::Open, since SDL counts them.
      if (renderer) SDL_DestroyRenderer(renderer);
      if (window) SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // the last user frees SDL's own state
    }
  };

  std::pair<int, int> OutputSize() const {
    int w = 0, h = 0;
    // If the pixel size cannot be had, the size in points stands in; the two differ only on HiDPI
    // displays.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
  }

  void Render() {
    auto [w, h] = OutputSize();
    Letterbox box(w, h);
    // Black covers the whole output, then the backdrop fills the viewport alone, which leaves the
    // bars black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    SDL_Rect viewport{static_cast<int>(box.Viewport().x), static_cast<int>(box.Viewport().y),
                      static_cast<int>(std::lround(box.Viewport().width)), static_cast<int>(std::lround(box.Viewport().height))};
    SDL_RenderFillRect(renderer_, &viewport);

    DrawState state;
    state.pressed = router_.Pressed();
    state.focused = router_.Focused();
    // The blink follows SDL's clock with a period of 1 second: at 1300 ms the remainder is 0.3,
    // below 0.5, so the caret shows; at 1700 ms it is 0.7 and hidden.
    state.caretOn = std::fmod(static_cast<double>(SDL_GetTicks64()) / 1000.0, 2 * kCaretBlink) < kCaretBlink;
    engine::World::Scope scope(world_);
    std::vector<DrawItem> items = BuildDrawList(world_, painter_.Measurer(box), state);
    painter_.Paint(items, box);
    stats_.drawItems = static_cast<int>(items.size());
    // EndFrame must follow Paint, as it closes the frame whose newly rendered texts it counts.
    stats_.textRendered = painter_.EndFrame();
    stats_.textCached = static_cast<int>(painter_.CachedTexts());
  }

  // Window points (mouse) to drawable pixels (HiDPI) to the reference screen.
  bool ToReference(float x, float y, engine::Vec2& out) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    auto [pw, ph] = OutputSize();
    // In a window 1280 points and 2560 pixels wide, a mouse x of 640 becomes 640 * 2560 / 1280 =
    // 1280. The max avoids a division by zero for an empty window.
    return Letterbox(pw, ph).ToReference(x * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)),
                                         y * static_cast<float>(ph) / static_cast<float>(std::max(wh, 1)), out);
  }

  void QueuePointer(PointerEvent::Phase phase, float x, float y, int finger) {
    InputEvent e;
    e.pointer.phase = phase;
    e.pointer.finger = finger;
    // Moves and releases are queued even from outside the picture, so a drag that leaves it still
    // gets its end.
    bool inside = ToReference(x, y, e.pointer.position);
    if (phase == PointerEvent::Phase::Began && !inside) return;  // a press on a bar hits nothing
    router_.Queue(std::move(e));
  }

  // Touch ids are large; the widgets' side numbers fingers from 1 (0 is the mouse).
  int FingerNumber(SDL_FingerID id, bool release) {
    // An unknown id takes the next number in any phase. A release forgets the id but does not
    // reuse the number: the first touch is 1, and the same finger put down again is 2.
    auto it = fingers_.find(id);
    int n = it != fingers_.end() ? it->second : (fingers_[id] = nextFinger_++);
    if (release) fingers_.erase(id);
    return n;
  }

  void Handle(const SDL_Event& e) {
    using Phase = PointerEvent::Phase;
    switch (e.type) {
      case SDL_QUIT: world_.Quit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) world_.Quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;  // touches come as fingers
        QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? Phase::Began : Phase::Ended, static_cast<float>(e.button.x),
                     static_cast<float>(e.button.y), 0);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          QueuePointer(Phase::Moved, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), 0);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        Phase phase = e.type == SDL_FINGERDOWN ? Phase::Began : e.type == SDL_FINGERUP ? Phase::Ended : Phase::Moved;
        // Finger positions run from 0 to 1 across the window, while QueuePointer expects points:
        // 0.25 of 1280 is 320. A finger landing on a bar is numbered too, as the argument is
        // evaluated before the press is dropped.
        QueuePointer(phase, e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh),
                     FingerNumber(e.tfinger.fingerId, e.type == SDL_FINGERUP));
        break;
      }
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        InputEvent w;
        w.kind = InputEvent::Kind::Wheel;
        // A flipped wheel reports inverted amounts; turning the sign back keeps one meaning for
        // lines.
        w.lines = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        if (ToReference(static_cast<float>(mx), static_cast<float>(my), w.pointer.position)) router_.Queue(std::move(w));
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent t;
        t.kind = InputEvent::Kind::Text;
        t.text = e.text.text;
        router_.Queue(std::move(t));
        break;
      }
      case SDL_KEYDOWN:
        // Only the first press of a held control key is queued. Its repeats reach Key, which
        // ignores them, while a held Backspace queues one event per repeat.
        if (!e.key.repeat && ControlKey(e.key.keysym.sym, true)) break;
        Key(e.key.keysym.sym);
        break;
      case SDL_KEYUP: ControlKey(e.key.keysym.sym, false); break;
      default: break;
    }
  }

  // Queues a control key; false for any other key.
  bool ControlKey(SDL_Keycode sym, bool down) {
    using K = ControlKeyEvent::Key;
    InputEvent e;
    e.kind = InputEvent::Kind::ControlKey;
    e.key.down = down;
    // Letters and arrows map to the same keys, so a listener cannot tell A from Left. A letter or
    // space also arrives separately as SDL_TEXTINPUT, so typing it still works.
    switch (sym) {
      case SDLK_LEFT: case SDLK_a: e.key.key = K::Left; break;
      case SDLK_RIGHT: case SDLK_d: e.key.key = K::Right; break;
      case SDLK_UP: case SDLK_w: e.key.key = K::Up; break;
      case SDLK_DOWN: case SDLK_s: e.key.key = K::Down; break;
      case SDLK_SPACE: e.key.key = K::Space; break;
      default: return false;
    }
    router_.Queue(std::move(e));
    return true;
  }

  // Handles keys that produce no text; printable characters come through SDL_TEXTINPUT instead.
  void Key(SDL_Keycode key) {
    InputEvent e;
    switch (key) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER: e.kind = InputEvent::Kind::Submit; break;
      case SDLK_BACKSPACE: e.kind = InputEvent::Kind::Backspace; break;
      case SDLK_ESCAPE:
      case SDLK_AC_BACK: e.kind = InputEvent::Kind::Back; break;
      default: return;
    }
    router_.Queue(std::move(e));
  }

  Owner owner_;  // first: destroyed last
  engine::World& world_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  Painter painter_;
  InputRouter& router_;
  FramePacer pacer_;
  FrameStats stats_;
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace

std::unique_ptr<Window> Window::Open(engine::World& world, const WindowOptions& o) {
  // Must precede the init below, which is where SDL picks its video driver.
  if (!o.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, o.videoDriver.c_str());
  // Keeps the mouse from also producing finger events, which would queue a click twice. Mouse
  // events made from touches are dropped in Handle.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::LogWarning("window: no video (", SDL_GetError(), ")");
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (w && !r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!w || !r) {
    // Logged before the clean-up, whose SDL calls could replace the error. No Owner exists yet, so
    // the window and subsystems are released by hand.
    engine::LogWarning("window: cannot open a window (", SDL_GetError(), ")");
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL sends SDL_TEXTINPUT events only while text input is on.
  SDL_StartTextInput();
  std::string font = FindFont(o.fontPath);
  return std::make_unique<SdlWindow>(world, w, r, font);
}

}  // namespace window
