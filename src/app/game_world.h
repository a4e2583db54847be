#pragma once
// Builds a world of the game: its services, resources and scenes.
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace network {
class Connector;
}

namespace app {

struct WorldSetup {
  std::string name = "horde";
  uint64_t seed = 1;
  std::string dataDir;       // empty: stores stay in memory (tests)
  std::string language;      // "ko", "en", "ja"; empty: from the environment
  std::string settingsFile;  // empty: assets/settings.cfg
  bool logScreen = false;    // log every visible label that changes (headless runs)
  bool autoplay = false;     // scene 1 plays itself (see app/autoplay.h)
  // Connect to the relays of the settings. Off, the network has only its offline mode: a run
  // on a simulated clock that races ahead of the wall clock cannot keep time with a server.
  bool online = false;
  // The clock is simulated (a run of N seconds): web answers are awaited, so that each lands
  // on a frame the simulation alone decides.
  bool simulatedClock = false;
  // Where the network client's links go instead (the in-process cloud of tests); set, it
  // replaces the relays of the settings.
  std::shared_ptr<network::Connector> connector;
  // Where sound goes; unset: nowhere (the silent headless backend).
  std::function<std::unique_ptr<audio::Backend>()> audioBackend;
};

// The seed is the one given, or one drawn from the system's entropy.
WorldSetup SetupFromOptions(const Options& options);
uint64_t EntropySeed();
// The device language: LC_ALL, then LC_MESSAGES, then LANG.
engine::SystemLanguage LanguageFromEnvironment();

// A world with every service, resource and scene; scene 0 is requested and loads on the
// first step. Fails with std::runtime_error on a configuration error.
std::unique_ptr<engine::World> CreateGameWorld(const WorldSetup& setup);

// Registers the resources and the two scenes (exposed for tests that assemble a world).
void RegisterResources(engine::World& world);
void RegisterScenes(engine::World& world, const WorldSetup& setup = {});

}  // namespace app
