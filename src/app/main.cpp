// horde: the game client.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "app/back_button.h"
#include "app/game_world.h"
#include "app/options.h"
#include "controls/keyboard_controls.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

// Set from the signal handler; the one thing a handler may safely touch.
volatile std::sig_atomic_t gStopRequested = 0;
void RequestStop(int) { gStopRequested = 1; }

// Runs frames of 1/60 s: as fast as possible for a bounded run, at the wall clock's pace
// otherwise, until the time is up, the game quits or a signal asks to stop.
void RunHeadless(engine::World& world, const app::Options& o) {
  const double frame = engine::World::kHeadlessFrame;
  auto next = std::chrono::steady_clock::now();
  while (!world.QuitRequested() && !gStopRequested) {
    if (o.seconds && world.RealTime() + 1e-9 >= *o.seconds) break;
    world.Step(frame);
    if (!o.seconds) {
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frame));
      std::this_thread::sleep_until(next);
    }
  }
}

// Touches reach the game's input in pixels of the letterboxed canvas, origin lower left.
void FeedTouches(engine::World& world, window::Window& win) {
  win.SetPointerListener([&world, &win](const window::PointerEvent& e) {
    float scale = std::min(win.PixelWidth() / 1280.f, win.PixelHeight() / 720.f);
    input::Input* in = world.GetService<input::Input>();
    if (!in || scale <= 0) return;
    in->SetScreenSize(static_cast<int>(1280 * scale), static_cast<int>(720 * scale));
    engine::Vec2 p{(e.position.x + 640) * scale, (e.position.y + 360) * scale};
    switch (e.phase) {
      case window::PointerEvent::Phase::Began:
        in->Press(e.finger, p);
        break;
      case window::PointerEvent::Phase::Moved:
        in->MoveTo(e.finger, p);
        break;
      case window::PointerEvent::Phase::Ended:
        in->Release(e.finger, p);
        break;
      case window::PointerEvent::Phase::Cancelled:
        in->Cancel(e.finger);
        break;
    }
  });
}

// Arrows or WASD are the stick, Space the jump button.
void FeedControlKeys(window::Window& win) {
  auto keys = std::make_shared<KeyboardControls>();
  win.SetControlKeyListener([keys](const window::ControlKeyEvent& e) {
    using From = window::ControlKeyEvent::Key;
    using To = KeyboardControls::Key;
    To key = To::Jump;
    switch (e.key) {
      case From::Left:
        key = To::Left;
        break;
      case From::Right:
        key = To::Right;
        break;
      case From::Up:
        key = To::Up;
        break;
      case From::Down:
        key = To::Down;
        break;
      case From::Space:
        key = To::Jump;
        break;
    }
    ApplyKey(*keys, key, e.down);
  });
}

void RunWindow(engine::World& world, window::Window& win, const app::Options& o) {
  win.SetBackHandler([&world] { app::PressBack(world); });
  FeedTouches(world, win);
  FeedControlKeys(win);
  while (win.PumpEvents() && !gStopRequested) {
    if (o.seconds && world.RealTime() + 1e-9 >= *o.seconds) break;
    world.Step(win.NextFrameDelta());
    win.Present();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "horde: " << error << "\n" << app::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << app::Usage();
    return 0;
  }
  if (!options->headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::cerr << "horde: no display; running headless\n";
    options->headless = true;
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  try {
    app::WorldSetup setup = app::SetupFromOptions(*options);
    if (!options->headless) setup.audioBackend = window::OpenAudioBackend;
    auto world = app::CreateGameWorld(setup);
    std::unique_ptr<window::Window> win;
    if (!options->headless) {
      win = window::Window::Open(*world, {});
      if (!win) std::cerr << "horde: no window could be opened; running headless\n";
    }
    if (win)
      RunWindow(*world, *win, *options);
    else
      RunHeadless(*world, *options);
    win.reset();        // the window goes before its world
    world->Shutdown();  // a clean exit saves
  } catch (const std::exception& e) {
    std::cerr << "horde: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
