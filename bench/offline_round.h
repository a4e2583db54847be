#pragma once
// A headless offline game client, as `horde --headless --autoplay` runs it, brought to its
// round on a chosen stage with a chosen number of avatars, for the benchmarks that measure
// whole rounds and frames of play.
//
// The stage: the level of the most static boxes that a room of more than 11 players draws
// (5 floors, 3 pieces wide), put up the way the master puts one up, in place of the master's
// first draw. The avatars: the draw of one user makes a few bots; right after it the master
// makes more bots of its own (or destroys some of them) until the round has the avatars
// asked for. Survivors are kept at full health, so that the round runs its whole clock with
// all its avatars.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "characters/player_hp.h"
#include "core/main_manager.h"
#include "match/game_manager.h"
#include "platform/network.h"
#include "platform/physics.h"
#include "profile/encrypted_prefs.h"
#include "scene_shapes.h"
#include "world/map_element.h"
#include "world/map_layout.h"
#include "world/map_manager.h"
#include "world/stage_builder.h"
#include "world/stage_resources.h"

namespace bench_round {

using engine::Vec3;

constexpr int kFloors = 5, kWidth = 3;  // the widest draw for more than 11 players
constexpr double kSetupSeconds = 60;    // the lobby, the nickname and Start come well within it

struct StaticBox {
  Vec3 center, size;
  engine::Quat rotation;
};

// The static boxes of the scene as the physics service sees them: switched-on box colliders
// that move with no body, in world units.
inline std::vector<StaticBox> StaticBoxes(engine::World& world) {
  std::vector<StaticBox> out;
  for (engine::GameObject* root : world.Roots())
    for (engine::BoxCollider* box : root->GetComponentsInChildren<engine::BoxCollider>()) {
      if (!box->Enabled() || box->AttachedRigidbody()) continue;
      const engine::GameObject& o = box->gameObject();
      Vec3 scale = o.LossyScale(), size = box->Size();
      out.push_back(
          {o.TransformPoint(box->Center()), {size.x * scale.x, size.y * scale.y, size.z * scale.z}, o.Rotation()});
    }
  return out;
}

// The layout text of the stage type whose largest stage has the most boxes, each type drawn
// once with the game world's generator.
inline std::string MostBoxesStage(engine::World& game) {
  engine::World scratch{"stage", 5};
  engine::World::Scope scope(scratch);
  scratch.SetLogSink([](engine::LogLevel, const std::string&) {});
  RegisterStageResources(scratch);
  std::string best;
  size_t most = 0;
  for (int type = 0; type <= kMaxStageType; ++type) {
    auto text = DescribeStage(game, game.Rng(), {type, kFloors, kWidth});
    if (!text) continue;
    auto& level = scratch.CreateObject("Level").AddComponent<MapElement>();
    level.MapGenerate(*text);
    size_t boxes = StaticBoxes(scratch).size();
    engine::Destroy(&level.gameObject());
    scratch.Step(engine::World::kFixedDeltaTime);
    if (boxes > most) most = boxes, best = *text;
  }
  return best;
}

struct Capsule {
  Vec3 center;
  float radius, height;
};

class OfflineRound {
 public:
  // `avatars` in all, `zombies` of them zombies; the local player's avatar is one of them.
  OfflineRound(int avatars, int zombies) : avatars_(avatars), zombies_(zombies) {
    app::WorldSetup setup;
    setup.language = "en";
    setup.autoplay = true;
    setup.seed = 16;
    world_ = app::CreateGameWorld(setup);
    const bool echo = std::getenv("HORDE_BENCH_LOG") != nullptr;  // the game's log, to see what the round did
    world_->SetLogSink([this, echo](engine::LogLevel, const std::string& line) {
      if (echo) std::fprintf(stderr, "%s\n", line.c_str());
      if (line.find("round: wait") != std::string::npos) ++waits_;
      if (line.find("round: draw:") != std::string::npos) drawn_ = true;
      if (line.find("round: play:") != std::string::npos) ++plays_;
    });
  }

  engine::World& World() { return *world_; }
  int Waits() const { return waits_; }
  int Plays() const { return plays_; }
  // The body capsules of the avatars, and the physics scene, as the last play phase began.
  const std::vector<Capsule>& Capsules() const { return capsules_; }
  const bench_scene::SceneShapes& SceneAtPlay() const { return sceneAtPlay_; }

  // Puts the stage up and runs until the first wait phase; an error text when it could not.
  std::string Prepare() {
    engine::World::Scope scope(*world_);
    EncryptedPrefs::Current().SetString("Name", "bench");
    if (!PlaceStage()) return "the stage was not the one placed";
    if (!RunUntil([&] { return waits_ >= 1; }, kSetupSeconds)) return "no wait phase began";
    return {};
  }

  // One headless frame and what the round needs after it.
  void Frame() {
    engine::World::Scope scope(*world_);
    world_->Step(engine::World::kHeadlessFrame);
    if (drawn_) {
      drawn_ = false;
      FitBots();
    }
    if (plays_ > capsulesAt_) {
      capsulesAt_ = plays_;
      capsules_ = BodyCapsules();
      sceneAtPlay_ = bench_scene::CaptureScene(*world_);
    }
    HealSurvivors();
  }

  // Frames until `done` (looked at after every frame) or `seconds` of simulated time pass.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = world_->RealTime() + seconds;
    while (world_->RealTime() < end) {
      Frame();
      if (done()) return true;
    }
    return false;
  }

 private:
  bool PlaceStage() {
    const std::string text = MostBoxesStage(*world_);
    bool placed = RunUntil(
        [&] {
          MainManager* mm = MainManager::MM();
          network::Client* net = network::Current();
          if (!mm || !mm->Map || !net || !net->InRoom()) return false;
          if (mm->Map->gameObject().ChildCount() > 0) return true;  // the master was first
          return net->InstantiateRoomObject(kMapElementPath, Vec3::Zero(), engine::Quat::Identity(), 0, {text}) !=
                 nullptr;
        },
        kSetupSeconds);
    Frame();  // the level hangs itself under the map root
    MainManager* mm = MainManager::MM();
    MapElement* stage = mm && mm->Map ? mm->Map->CurruntMap.Get() : nullptr;
    return placed && stage && stage->MapV == kFloors && stage->MapH == kWidth;
  }

  void FitBots() {
    MainManager* mm = MainManager::MM();
    GameManager* game = CurrentGame();
    if (!mm || !game) return;
    auto bots = [](const engine::Ref<engine::GameObject>& side) {
      std::vector<Player_Controller*> out;
      for (Player_Controller* a : match::Avatars(side))
        if (a->AI) out.push_back(a);
      return out;
    };
    int zombies = match::Children(mm->L_Zombie), humans = match::Children(mm->L_Human);
    for (Player_Controller* bot : bots(mm->L_Zombie))
      if (zombies > zombies_ && match::DestroyThroughNetwork(&bot->gameObject())) --zombies;
    for (Player_Controller* bot : bots(mm->L_Human))
      if (humans + zombies > avatars_ && match::DestroyThroughNetwork(&bot->gameObject())) --humans;
    for (; zombies < zombies_ && zombies + humans < avatars_; ++zombies) game->AICreate(true);
    for (; zombies + humans < avatars_; ++humans) game->AICreate(false);
  }

  static std::vector<Capsule> BodyCapsules() {
    std::vector<Capsule> out;
    MainManager* mm = MainManager::MM();
    for (auto side : {mm->L_Human, mm->L_Zombie})
      for (Player_Controller* avatar : match::Avatars(side))
        if (engine::CapsuleCollider* c = avatar->CC.Get()) {
          Vec3 scale = c->gameObject().LossyScale();
          out.push_back({c->gameObject().TransformPoint(c->Center()), c->Radius() * scale.x, c->Height() * scale.y});
        }
    return out;
  }

  static void HealSurvivors() {
    MainManager* mm = MainManager::MM();
    if (!mm) return;
    for (Player_Controller* avatar : match::Avatars(mm->L_Human))
      if (avatar->HP) avatar->HP->HP = Player_HP::kMaxHP;
  }

  std::unique_ptr<engine::World> world_;
  int avatars_, zombies_;
  int waits_ = 0, plays_ = 0, capsulesAt_ = 0;
  bool drawn_ = false;
  std::vector<Capsule> capsules_;
  bench_scene::SceneShapes sceneAtPlay_;
};

}  // namespace bench_round
