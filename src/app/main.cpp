// horde: the game client.
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/game_world.h"
#include "app/options.h"

namespace {

// Set from the signal handler; the one thing a handler may safely touch.
volatile std::sig_atomic_t gStopRequested = 0;
void RequestStop(int) { gStopRequested = 1; }

// Runs frames of 1/60 s: as fast as possible for a bounded run, at the wall clock's pace
// otherwise, until the time is up, the game quits or a signal asks to stop.
void Run(engine::World& world, const app::Options& o) {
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
  if (!options->headless) std::cerr << "horde: this build has no window front end; running headless\n";
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  try {
    auto world = app::CreateGameWorld(app::SetupFromOptions(*options));
    Run(*world, *options);
    world->Shutdown();  // a clean exit saves
  } catch (const std::exception& e) {
    std::cerr << "horde: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
