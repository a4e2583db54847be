// Creation data and calls as the game reads them, in a whole game world in its offline
// room (this client is the master): the input creates one network object with creation
// values it draws, of any types and count, and lets it live a few frames:
//   "Player/Player", "Player/Zombie"   the nine avatar values
//   "Player/JoinPlayer"                a user's presence
//   "Public/GameWait" ... "GameEnd"    the phases' data (room-owned, or wrongly player-owned)
//   "Map/MapElement"                   the level with a layout text, then "ItemGenerate"
//                                      calls with drawn arguments
// Nothing the data holds may crash a client or break a sanitizer's rule.
//
// One world serves every input, and each input steps it a few frames: the leak check (which
// runs every input with new coverage twice to count its allocations, and cannot tell the
// world's growth from a leak) and the entropic weighing of the many features a whole game
// reaches cost more than the game itself. Both are off unless asked for on the command line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "fuzz_values.h"
#include "fuzz_world.h"
#include "platform/network.h"
#include "world/map_element.h"
#include "world/stage_builder.h"
#include "world/stage_resources.h"

namespace {

const char* const kAvatarAndPhasePaths[] = {"Player/Player",   "Player/Zombie",    "Player/JoinPlayer",
                                            "Public/GameWait", "Public/GameReady", "Public/GameStart",
                                            "Public/GameEnd"};
constexpr int kFrames = 2;

struct OfflineGame {
  std::unique_ptr<engine::World> world;
  network::Client* net = nullptr;
  std::string layout;  // a real one, drawn once
  OfflineGame() {
    app::WorldSetup setup;
    setup.language = "en";
    world = app::CreateGameWorld(setup);
    world->SetLogSink([](engine::LogLevel, const std::string&) {});
    engine::World::Scope scope(*world);
    net = world->GetService<network::Client>();
    fuzzing::Check(net != nullptr, "the game has a network client");
    for (int i = 0; i < 60 * 120 && !net->InRoom(); ++i) world->Step(engine::World::kHeadlessFrame);
    fuzzing::Check(net->InRoom() && net->IsMasterClient(), "the game reaches its offline room as the master");
    layout = DescribeStage(*world, world->Rng(), {0, 3, 3}).value_or("");
  }
};

// Numbers near the ones the game sends, most of the time: the checks of ranges matter most.
network::CreationData DrawData(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return fuzzing::DrawValues(in, 12);
  network::CreationData d;
  for (int i = in.ConsumeIntegralInRange(0, 10); i > 0; --i)
    d.push_back(in.ConsumeBool() ? engine::Value(in.ConsumeIntegralInRange(-2, 500)) : fuzzing::DrawValue(in));
  return d;
}

// The object may remove itself (a refused phase does): it is held by a weak reference.
void Live(engine::World& world, network::Client& net, engine::Ref<engine::GameObject> object) {
  for (int i = 0; i < kFrames; ++i) world.Step(engine::World::kHeadlessFrame);
  if (object) net.Destroy(object.Get());
  world.Step(engine::World::kHeadlessFrame);
}

void LevelWithItems(FuzzedDataProvider& in, OfflineGame& game) {
  network::CreationData data{in.ConsumeBool() ? game.layout : in.ConsumeRandomLengthString(200)};
  if (in.ConsumeBool()) data.push_back(fuzzing::DrawValue(in));
  engine::Ref<engine::GameObject> level = game.net->InstantiateRoomObject(kMapElementPath, {}, engine::Quat{}, 0, data);
  game.world->Step(engine::World::kHeadlessFrame);  // the level builds on its first frame
  if (level)
    if (auto* view = level->GetComponent<network::NetworkView>())
      for (int calls = in.ConsumeIntegralInRange(0, 4); calls > 0; --calls) {
        engine::ValueList args;
        if (in.ConsumeBool())
          args = {in.ConsumeIntegralInRange(-1, 6), fuzzing::DrawVec3(in)};
        else
          args = fuzzing::DrawValues(in, 3);
        view->Rpc("ItemGenerate", network::Target::All, in.ConsumeBool() ? engine::Args{engine::Value(args)} : args);
      }
  Live(*game.world, *game.net, level);
}

}  // namespace

// LeakSanitizer stays quiet at exit too: the world is kept to the end on purpose.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Placed before the flags given, so that those still win.
  static std::vector<char*> args;
  static char noLeaks[] = "-detect_leaks=0";
  static char noEntropic[] = "-entropic=0";
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, {noLeaks, noEntropic});
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static OfflineGame game;
  engine::World::Scope scope(*game.world);
  FuzzedDataProvider in(data, size);
  const size_t pick = in.ConsumeIntegralInRange<size_t>(0, std::size(kAvatarAndPhasePaths));
  if (pick == std::size(kAvatarAndPhasePaths)) {
    LevelWithItems(in, game);
    return 0;
  }
  const char* path = kAvatarAndPhasePaths[pick];
  const bool roomOwned = in.ConsumeBool();
  network::CreationData values = DrawData(in);
  const engine::Vec3 at = in.ConsumeBool() ? fuzzing::DrawVec3(in) : engine::Vec3{};
  engine::GameObject* object = roomOwned ? game.net->InstantiateRoomObject(path, at, engine::Quat{}, 0, values)
                                         : game.net->Instantiate(path, at, engine::Quat{}, 0, values);
  Live(*game.world, *game.net, object);
  return 0;
}
