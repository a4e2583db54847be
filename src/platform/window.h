#pragma once
// The window front end: a real window that draws a world's widgets, turns the player's mouse,
// touch and keyboard into widget acts, paces frames by the wall clock, and plays sound.
//
//   auto window = window::Window::Open(world, {});          // null when no display (logged)
//   window->SetBackHandler([&] { ... });                    // Escape: the phone's back button
//   while (window->PumpEvents() && !world.QuitRequested()) {
//     world.Step(window->NextFrameDelta());
//     window->Present();
//   }
//
// Drawing (OpenGL 3.3 core): the 1280 x 720 reference screen is letterboxed into the window;
// the world's main 3D view (render::RendererOf(world).mainView) is drawn first, then the
// widgets in depth order (ties in tree order) with their final alpha, interface model views
// (render::ModelView) among them. Input: events collected by
// PumpEvents are hit-tested and acted on at the start of the next frame (the services' frame
// begin), so handlers run inside World::Step like any other game code.
//
// The window must be destroyed before its world.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"

namespace window {

struct WindowOptions {
  std::string title = "Horde";
  int width = 1280;  // initial size in window points
  int height = 720;
  bool resizable = true;
  bool hidden = false;      // no window on screen (tests, off-screen rendering)
  std::string videoDriver;  // SDL video driver to ask for ("dummy", "offscreen"); empty: default
  // The font file (TTF/OTF/TTC); empty: $HORDE_FONT, then the usual system fonts, then
  // fontconfig. Without any font, text is drawn as boxes (logged once).
  std::string fontPath;
};

// One pointer event on the reference screen (centre origin, y up): a mouse button or a touch.
struct PointerEvent {
  enum class Phase { Began, Moved, Ended, Cancelled };
  Phase phase = Phase::Began;
  engine::Vec2 position;
  int finger = 0;  // 0 for the mouse
};

// A key that the window reports as a control, pressed or released: the arrows (and W, A, S,
// D) and Space. Presses are not reported while an input takes typing; releases always are.
struct ControlKeyEvent {
  enum class Key { Left, Right, Up, Down, Space };
  Key key = Key::Space;
  bool down = true;
};

// What the last Present did (tests and diagnostics).
struct FrameStats {
  int drawItems = 0;           // sprites, rectangles and text runs drawn
  int interfaceDrawCalls = 0;  // GL draw calls the widgets took
  int textRendered = 0;        // text textures made anew (0 when no label changed)
  int textCached = 0;          // text textures kept for later frames
  int sceneItems = 0;          // 3D draw items of every view drawn
  int sceneDrawCalls = 0;      // GL draw calls they took
};

class Window {
 public:
  // Opens the window on `world`; null when the video system or the window cannot start
  // (logged). Adds the world's input router service when it has none.
  static std::unique_ptr<Window> Open(engine::World& world, const WindowOptions& options);
  virtual ~Window() = default;

  // Reads the pending events: pointer acts are queued for the world's next frame, a close
  // request calls world.Quit(). False once the world is asked to quit.
  virtual bool PumpEvents() = 0;
  // Draws the world's widgets and shows the frame.
  virtual void Present() = 0;
  // The wall-clock time since the previous call, clamped, after sleeping to hold the world's
  // target frame rate (world.App().targetFrameRate; 60 when unset).
  virtual double NextFrameDelta() = 0;

  // Escape (the phone's back button). Called inside the world's frame.
  virtual void SetBackHandler(std::function<void()> onBack) = 0;
  // Every pointer event, in reference coordinates, before the widgets see it (for an input
  // service of the engine).
  virtual void SetPointerListener(std::function<void(const PointerEvent&)> listener) = 0;
  // Every control key, called inside the world's frame.
  virtual void SetControlKeyListener(std::function<void(const ControlKeyEvent&)> listener) = 0;
  // The window's drawable size in pixels (the input's screen width).
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;

  // Writes the last presented frame as a BMP file; false on failure.
  virtual bool SaveScreenshot(const std::string& bmpPath) = 0;
  virtual FrameStats LastFrameStats() const = 0;
};

// Holds a frame rate by the wall clock and measures the frame delta.
class FramePacer {
 public:
  using Clock = std::function<double()>;  // seconds, monotonic
  using Sleep = std::function<void(double seconds)>;
  // Clock and sleep default to the steady clock and a thread sleep.
  explicit FramePacer(Clock clock = {}, Sleep sleep = {});
  // Waits for the next frame slot at `targetFrameRate` (<= 0: 60), then returns the time
  // since the previous call, clamped to (0, World::kMaxFrameDelta]. The first call returns
  // one frame's length.
  double Next(int targetFrameRate);

 private:
  Clock clock_;
  Sleep sleep_;
  double last_ = -1;
};

// A sound backend on SDL2_mixer. When the audio device cannot open it stays silent (logged
// once) and still accepts every call.
std::unique_ptr<audio::Backend> OpenAudioBackend();

}  // namespace window
