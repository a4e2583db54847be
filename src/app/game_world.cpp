/*
 * Turns run options into a WorldSetup, and a WorldSetup into a world ready for its first step.
 * CreateGameWorld adds the services in a fixed order, settings first because later steps are
 * configured from them, then registers resources and scenes and requests scene 0. A settings or
 * folder check that fails throws on the way, and the unique_ptr then frees the half-built world,
 * so a caller gets a complete world or none.
 */
#include "app/game_world.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/interface_layout.h"
#include "characters/avatar_resources.h"
#include "core/static_manager.h"
#include "looks/look_resources.h"
#include "match/game_phases.h"
#include "match/join_player.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/crypto.h"
#include "platform/http.h"
#include "platform/input.h"
#include "platform/net/enet_connector.h"
#include "platform/network.h"
#include "platform/prefs.h"
#include "platform/profanity.h"
#include "platform/settings.h"
#include "profile/deco_pick.h"
#include "profile/encrypted_prefs.h"
#include "world/item_resources.h"
#include "world/stage_resources.h"

namespace app {

WorldSetup SetupFromOptions(const Options& o) {
  WorldSetup s;
  // Presence is tested, not value: a given seed of 0 is used as it is.
  s.seed = o.seed ? *o.seed : EntropySeed();
  s.dataDir = o.profileDir.empty() ? prefs::DefaultDataDir() : o.profileDir;
  s.language = o.language;
  s.settingsFile = o.settingsFile;
  s.logScreen = o.headless;
  s.autoplay = o.autoplay;
  s.online = !o.seconds;  // only a run paced by the wall clock can talk to a relay
  // The reverse of online: a run of 30 seconds gives online false and simulatedClock true, a run
  // without seconds the opposite.
  s.simulatedClock = o.seconds.has_value();
  return s;
}

// Packs eight random bytes into one number, the first byte ending up highest: 0x12 then 0x34 make
// 0x1234 after two rounds, and eight rounds fill all 64 bits.
uint64_t EntropySeed() {
  uint64_t seed = 0;
  crypto::Bytes bytes = crypto::RandomBytes(sizeof seed);
  for (unsigned char b : bytes) seed = seed << 8 | b;
  return seed;
}

engine::SystemLanguage LanguageFromEnvironment() {
  // A variable that is set but empty is passed over like an unset one; the first with text decides
  // alone.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return engine::LanguageFromLocale(v);
  return engine::SystemLanguage::English;
}

void RegisterResources(engine::World& world) {
  world.RegisterPrefab("BWF", [](engine::GameObject& root) { root.AddComponent<profanity::FilterManager>(); });
  RegisterInterfacePrefabs(world);
  RegisterStageResources(world);
  RegisterItemResources(world);
  RegisterLookResources(world);
  RegisterDecoPickResource(world);
  RegisterPhaseResources(world);
  RegisterJoinPlayerResource(world);
  RegisterAvatarResources(world);
}

namespace {

// The profile's folder, made when it is not there yet: a file, or a folder that cannot be
// made, is refused now rather than at the first save.
void MakeDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code is tested, not the returned bool, which is also false when the folder already
  // exists.
  if (ec) throw std::runtime_error("the profile folder " + dir + " cannot be made: " + ec.message());
  if (!std::filesystem::is_directory(dir, ec))
    throw std::runtime_error("the profile folder " + dir + " is not a folder");
}

}  // namespace

std::unique_ptr<engine::World> CreateGameWorld(const WorldSetup& setup) {
  auto world = std::make_unique<engine::World>(setup.name, setup.seed);
  engine::World::Scope scope(*world);
  engine::LogInfo("random seed ", setup.seed);  // --seed with it repeats the run
  world->App().systemLanguage =
      setup.language.empty() ? LanguageFromEnvironment() : engine::LanguageFromLocale(setup.language);

  auto& config = world->AddService<settings::Settings>();
  std::string file = setup.settingsFile.empty() ? world->AssetDir() + "/settings.cfg" : setup.settingsFile;
  if (std::string error; !config.LoadFile(file, &error))
    throw std::runtime_error("cannot read the settings file " + error);
  // Checked before the profile folder is made, so a malformed key stops the start without leaving
  // a new folder behind.
  if (!StaticManager::IsServerKeyForm(config.Get("server_key")))
    throw std::runtime_error(
        "the setting server_key must be an application id of the form "
        "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx (lower-case hexadecimal)");

  std::string dir = setup.dataDir;
  if (!dir.empty()) MakeDataDir(dir);
  world->AddService<prefs::Store>(dir.empty() ? "" : dir + "/prefs.txt");
  EncryptedPrefs::Install(*world);  // stops here on a bad key or IV setting
  world->AddService<analytics::Sink>(dir.empty() ? "" : dir + "/analytics.jsonl");
  world->AddService<http::Client>().SetAnswersAwaited(setup.simulatedClock);
  world->AddService<ads::Service>(*world);
  // A connector in the setup wins even when online is false. With neither, links stays null and
  // the client is still added, so code that asks for it finds one.
  std::shared_ptr<network::Connector> links = setup.connector;
  if (!links && setup.online) links = network::MakeRelayConnector(config);
  world->AddService<network::Client>(*world, std::move(links));
  world->AddService<input::Input>();
  // The setup holds a factory, not a backend, so each world built from the same setup calls it for
  // its own.
  if (setup.audioBackend)
    world->AddService<audio::Mixer>(setup.audioBackend());
  else
    world->AddService<audio::Mixer>();

  RegisterResources(*world);
  RegisterScenes(*world, setup);
  // Comes last: the scene's number and the prefabs it may load must be registered by then.
  world->LoadScene(0);
  return world;
}

}  // namespace app
