// The SDL2 window: events in, frames out.
#include <SDL.h>

#include <cmath>
#include <map>

#include "platform/render/gl_backend.h"
#include "platform/window.h"
#include "platform/window/font_locator.h"
#include "platform/window/input_router.h"
#include "platform/window/letterbox.h"
#include "platform/window/painter.h"
#include "platform/window/text_raster.h"
#include "platform/window/widget_draw_list.h"

namespace window {
namespace {

constexpr render::Color kBars{0, 0, 0, 1};
constexpr render::Color kBackdrop{10 / 255.0f, 12 / 255.0f, 18 / 255.0f, 1};  // the reference screen behind everything
constexpr double kCaretBlink = 0.5;                                           // seconds on, seconds off

// What the window draws with, made once its GL context is current.
struct GlParts {
  std::unique_ptr<render::GlRenderer> scene;
  std::unique_ptr<render::GlCanvas> canvas;
  std::unique_ptr<render::GlTarget> target;
  // All or nothing: when one part is missing, those already made are destroyed on return, so the
  // GL context must still be current then.
  static std::optional<GlParts> Make() {
    GlParts parts{render::GlRenderer::Create(), render::GlCanvas::Create(), render::GlTarget::Create()};
    if (!parts.scene || !parts.canvas || !parts.target) return std::nullopt;
    return parts;
  }
};

// Joins one SDL window to the world. PumpEvents turns SDL events into router events, and Present
// draws the world into an offscreen target before showing it. Input is only queued here; Render
// later reads the pressed and focused state back from the router.
class SdlWindow : public Window {
 public:
  // Takes over the window, the context and the video subsystem started by Window::Open, through
  // owner_. The context must be current, since the painter is built on the GL canvas and loads its
  // pictures here.
  SdlWindow(engine::World& world, SDL_Window* window, SDL_GLContext context, GlParts parts, const std::string& font)
      : owner_{window, context},
        world_(world),
        window_(window),
        gl_(std::move(parts)),
        text_(font),
        billboardText_(text_),
        painter_(*gl_.canvas, text_),
        router_(InputRouterOf(world)) {
    gl_.scene->SetTextSource(&billboardText_);
    painter_.LoadPictures(world.AssetDir() + "/ui");
  }

  // The router is borrowed from the world and not owned here, so callbacks set through this window
  // are taken out before it goes; they could otherwise be called after their targets are gone.
  ~SdlWindow() override {
    router_.SetBackHandler({});
    router_.SetPointerListener({});
    router_.SetControlKeyListener({});
  }

  // Drains the whole event queue, even after a quit event, and returns false once the world has
  // been asked to quit.
  bool PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    return !world_.QuitRequested();
  }

  // The order is fixed: Render fills the offscreen target, Show brings it to the window's back
  // buffer, and the swap makes it visible.
  void Present() override {
    Render();
    gl_.target->Show();
    SDL_GL_SwapWindow(window_);
  }

  // The target rate is read from the world at each call, so a change takes effect with the next
  // frame.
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

  // Draws a frame of its own without swapping it to the screen. Like a presented frame it replaces
  // the statistics and counts as one frame for the text cache's ageing.
  bool SaveScreenshot(const std::string& path) override {
    Render();  // the frame is drawn offscreen and read back from there
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = gl_.target->Read(w, h);
    // SDL does not copy the bytes here: the surface points into `rgba`, which must stay alive and
    // unchanged until the surface is freed.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* s = frame ? SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    bool ok = s && SDL_SaveBMP(s, path.c_str()) == 0;
    if (!ok) engine::LogWarning("window: screenshot failed: ", SDL_GetError());
    if (s) SDL_FreeSurface(s);
    if (frame) SDL_FreeSurface(frame);
    return ok;
  }

  FrameStats LastFrameStats() const override { return stats_; }

 private:
  // Destroys the SDL objects last, after the GL parts and the painter have freed their objects.
  struct Owner {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Owner(SDL_Window* w, SDL_GLContext c) : window(w), context(c) {}
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    // Undoes Window::Open in reverse: the context goes before its window, then the subsystem
    // references taken there are given back. SDL_Quit runs only if no other subsystem is still in
    // use.
    ~Owner() {
      if (context) SDL_GL_DeleteContext(context);
      if (window) SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // the last user frees SDL's own state
    }
  };

  // Size of the framebuffer in pixels, which on a HiDPI screen can exceed the window size in
  // points. It falls back to the window size and is at least 1 x 1, so callers can divide by it.
  std::pair<int, int> OutputSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
  }

  // Draws one frame back to front: bars, backdrop, the main 3D view, then the interface with its
  // embedded model views. Both Present and SaveScreenshot use it, and it leaves the result in the
  // target.
  void Render() {
    auto [w, h] = OutputSize();
    Letterbox box(w, h);
    engine::World::Scope scope(world_);
    gl_.target->Bind(w, h);
    // The first clear covers the whole framebuffer and the second only the letterbox viewport, so
    // what lies outside that viewport stays in the bar colour.
    render::GlClear(kBars);
    render::GlClear(kBackdrop, ToGl(box.Viewport(), h));

    // DrawView adds to these two counters, once for the main view and again for each model item,
    // so they must start at zero each frame.
    stats_.sceneItems = stats_.sceneDrawCalls = 0;
    render::Renderer& scene = render::RendererOf(world_);
    // There may be no main view: the callback can be unset, or it can return nothing for this
    // frame. The interface is painted either way.
    if (scene.mainView)
      if (std::optional<render::View> view = scene.mainView()) DrawView(*view, box, h);

    DrawState state;
    state.pressed = router_.Pressed();
    state.focused = router_.Focused();
    // One blink lasts 1.0 second: at 12.3 s the remainder is 0.3 and the caret shows, at 12.7 s it
    // is 0.7 and the caret is hidden.
    state.caretOn = std::fmod(static_cast<double>(SDL_GetTicks64()) / 1000.0, 2 * kCaretBlink) < kCaretBlink;
    // Layout measures text with the same letterbox that Paint receives, so line breaks and
    // alignment fit the size at which the text is drawn.
    std::vector<DrawItem> items = BuildDrawList(world_, painter_.Measurer(box), state);
    // Copied: a lambda may not capture a structured binding (clang 14).
    const int height = h;
    painter_.Paint(items, box, w, h, [&](const DrawItem& item) { DrawView(item.model->GetView(), box, height); });
    stats_.drawItems = static_cast<int>(items.size());
    stats_.interfaceDrawCalls = gl_.canvas->TakeDrawCalls();
    // EndFrame comes before CachedTexts, so the cached count is what remains after stale entries
    // are dropped.
    stats_.textRendered = painter_.EndFrame();
    stats_.textCached = static_cast<int>(painter_.CachedTexts());
    gl_.scene->EndFrame();
  }

  // Draws one 3D view into its part of the letterbox. It also runs from inside Painter::Paint for
  // model items, so it adds to the frame's statistics and does not set them.
  void DrawView(const render::View& view, const Letterbox& box, int pixelHeight) {
    render::DrawList list = render::BuildDrawList(
        world_, view, [this](std::string_view markup, int px) { return billboardText_.Aspect(markup, px); });
    render::SubmitStats s =
        gl_.scene->Draw(list, render::RendererOf(world_).meshes, ToGl(box.ToPixels(view.viewport), pixelHeight));
    stats_.sceneItems += static_cast<int>(list.items.size());
    stats_.sceneDrawCalls += s.drawCalls;
  }

  // Window pixels (top-left origin) to GL's lower-left origin, in whole pixels.
  static render::PixelViewport ToGl(const PixelRect& r, int pixelHeight) {
    // The edges are rounded, not the size, so rectangles that share an edge still meet after
    // rounding. With a pixel height of 720, y 90.4 and height 100.3 give edges 90 and 191, hence a
    // GL y of 529 and a height of 101. Empty rectangles become one pixel wide or high.
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, pixelHeight - y1, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
  }

  // Window points (mouse) to drawable pixels (HiDPI) to the reference screen.
  bool ToReference(float x, float y, engine::Vec2& out) const {
    // In a window 800 points wide with 1600 drawable pixels, x = 100 becomes pixel 200 before the
    // letterbox maps it. The result is false when the point lies outside the reference screen.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    auto [pw, ph] = OutputSize();
    return Letterbox(pw, ph).ToReference(x * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)),
                                         y * static_cast<float>(ph) / static_cast<float>(std::max(wh, 1)), out);
  }

  void QueuePointer(PointerEvent::Phase phase, float x, float y, int finger) {
    InputEvent e;
    e.pointer.phase = phase;
    e.pointer.finger = finger;
    bool inside = ToReference(x, y, e.pointer.position);
    // Only Began is dropped. Moved and Ended still go through from a bar, so a drag that leaves
    // the reference screen gets its release.
    if (phase == PointerEvent::Phase::Began && !inside) return;  // a press on a bar hits nothing
    router_.Queue(std::move(e));
  }

  // Touch ids are large; the widgets' side numbers fingers from 1 (0 is the mouse).
  int FingerNumber(SDL_FingerID id, bool release) {
    auto it = fingers_.find(id);
    // Numbers are handed out as 1, 2, 3 and are not reused after a release, so a new touch is not
    // taken for an old one. An id not seen before gets a number even on release, and its entry is
    // then erased at once.
    int n = it != fingers_.end() ? it->second : (fingers_[id] = nextFinger_++);
    if (release) fingers_.erase(id);
    return n;
  }

  void Handle(const SDL_Event& e) {
    using Phase = PointerEvent::Phase;
    switch (e.type) {
      case SDL_QUIT:
        world_.Quit();
        break;
      case SDL_WINDOWEVENT:
        WindowEvent(e.window.event);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
          break;  // touches come as fingers
        QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? Phase::Began : Phase::Ended, static_cast<float>(e.button.x),
                     static_cast<float>(e.button.y), 0);
        break;
      case SDL_MOUSEMOTION:
        // Mouse motion counts only while the left button is held, as a drag; plain hovering queues
        // nothing.
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          QueuePointer(Phase::Moved, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), 0);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        Phase phase = e.type == SDL_FINGERDOWN ? Phase::Began : e.type == SDL_FINGERUP ? Phase::Ended : Phase::Moved;
        // SDL gives finger positions as fractions of the window, so 0.5 in a window 800 points
        // wide becomes 400. ToReference expects window points, the same unit as the mouse.
        QueuePointer(phase, e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh),
                     FingerNumber(e.tfinger.fingerId, e.type == SDL_FINGERUP));
        break;
      }
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        // The wheel event is placed at the mouse position of this moment; over a bar it is
        // dropped.
        SDL_GetMouseState(&mx, &my);
        InputEvent w;
        w.kind = InputEvent::Kind::Wheel;
        // A flipped device reports the opposite sign, so it is negated to give both kinds of wheel
        // the same direction.
        w.lines = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        if (ToReference(static_cast<float>(mx), static_cast<float>(my), w.pointer.position))
          router_.Queue(std::move(w));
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
        // A control key is queued once per press, because a repeat skips ControlKey and Key
        // ignores these keys. Other keys fall through to Key with their repeats, so holding
        // Backspace keeps deleting. Letters and the space bar also arrive as SDL_TEXTINPUT, so
        // they can still be typed.
        if (!e.key.repeat && ControlKey(e.key.keysym.sym, true)) break;
        Key(e.key.keysym.sym);
        break;
      case SDL_KEYUP:
        ControlKey(e.key.keysym.sym, false);
        break;
      default:
        break;
    }
  }

  // A window in the background is silent; the game itself runs on, as its room does. A new
  // size needs nothing here: the letterbox is taken from the drawable size every frame.
  void WindowEvent(Uint8 event) {
    switch (event) {
      case SDL_WINDOWEVENT_CLOSE:
        world_.Quit();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        audio::MixerOf(world_).SetPaused(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        audio::MixerOf(world_).SetPaused(false);
        break;
      default:
        break;
    }
  }

  // Queues a control key; false for any other key.
  bool ControlKey(SDL_Keycode sym, bool down) {
    using K = ControlKeyEvent::Key;
    InputEvent e;
    e.kind = InputEvent::Kind::ControlKey;
    e.key.down = down;
    switch (sym) {
      case SDLK_LEFT:
      case SDLK_a:
        e.key.key = K::Left;
        break;
      case SDLK_RIGHT:
      case SDLK_d:
        e.key.key = K::Right;
        break;
      case SDLK_UP:
      case SDLK_w:
        e.key.key = K::Up;
        break;
      case SDLK_DOWN:
      case SDLK_s:
        e.key.key = K::Down;
        break;
      case SDLK_SPACE:
        e.key.key = K::Space;
        break;
      default:
        return false;
    }
    router_.Queue(std::move(e));
    return true;
  }

  // Handles the editing and navigation keys, on key down only; printable characters come through
  // SDL_TEXTINPUT instead. Other keys are ignored.
  void Key(SDL_Keycode key) {
    InputEvent e;
    switch (key) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        e.kind = InputEvent::Kind::Submit;
        break;
      case SDLK_BACKSPACE:
        e.kind = InputEvent::Kind::Backspace;
        break;
      case SDLK_ESCAPE:
      case SDLK_AC_BACK:
        e.kind = InputEvent::Kind::Back;
        break;
      default:
        return;
    }
    router_.Queue(std::move(e));
  }

  Owner owner_;  // first: destroyed last
  engine::World& world_;
  SDL_Window* window_;
  // The order of the next members matters: the billboard text and the painter refer to text_, and
  // the painter to the canvas in gl_. Each is built after what it uses and destroyed before it.
  GlParts gl_;
  TextRaster text_;
  BillboardText billboardText_;
  Painter painter_;
  InputRouter& router_;
  FramePacer pacer_;
  FrameStats stats_;
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace

// Starts SDL video, opens the window with its GL context and hands them to an SdlWindow. On
// failure it logs, undoes what was started and returns null.
std::unique_ptr<Window> Window::Open(engine::World& world, const WindowOptions& o) {
  // SDL reads this hint when the video subsystem starts, so it must be set before
  // SDL_InitSubSystem.
  if (!o.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, o.videoDriver.c_str());
  // Keeps SDL from making finger events out of mouse clicks, which would report one click twice.
  // The other direction is filtered in Handle through SDL_TOUCH_MOUSEID.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::LogWarning("window: no video (", SDL_GetError(), ")");
    return nullptr;
  }
  // GL attributes take effect when the window and context are created, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SDL_Window* w =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  SDL_GLContext context = w ? SDL_GL_CreateContext(w) : nullptr;
  std::optional<GlParts> parts;
  if (context) {
    SDL_GL_SetSwapInterval(0);  // the frame pacer holds the rate
    parts = GlParts::Make();
  }
  // The steps depend on each other: without a window there is no context, and without a context no
  // parts. One branch therefore cleans up whichever of them exist.
  if (!w || !context || !parts) {
    engine::LogWarning("window: cannot open a window with OpenGL 3.3 (", SDL_GetError(), ")");
    parts.reset();  // its GL objects go while the context still exists
    if (context) SDL_GL_DeleteContext(context);
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_StartTextInput();
  std::string font = FindFont(o.fontPath);
  // From here the window, the context and the subsystem references belong to the SdlWindow, whose
  // Owner releases them.
  return std::make_unique<SdlWindow>(world, w, context, std::move(*parts), font);
}

}  // namespace window
