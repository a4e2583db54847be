/*
 * Builds the game's two scenes in code: the logo screen as scene 0 and the game itself as scene 1.
 * The main scene creates one object for each manager and stores references to them in the
 * MainManager, the hub through which they are found. The camera, the lobby models and the empty
 * container objects are made along the way. The interface comes after them, because it is built
 * from the filled hub.
 */
#include <iterator>

#include "app/autoplay.h"
#include "app/game_world.h"
#include "app/interface_layout.h"
#include "core/logo.h"
#include "core/main_manager.h"
#include "core/static_manager.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/widgets.h"
// The managers of scene 1.
#include "controls/camera_controll.h"
#include "controls/controll_manager.h"
#include "lobby/server_manager.h"
#include "looks/skin_loader.h"
#include "match/game_manager.h"
#include "platform/animation.h"
#include "profile/ad_manager.h"
#include "profile/character_manager.h"
#include "profile/info_manager.h"
#include "profile/shop_manager.h"
#include "text/lang_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"
#include "world/item_manager.h"
#include "world/map_manager.h"

namespace app {
namespace {

// What the main view clears to behind the sky, and the skies a level picks from: day, dusk
// and (for the stage type that always takes the third) night.
constexpr widgets::Color kSkyColour{0.45f, 0.62f, 0.85f, 1};
const render::SkyMaterial kSkies[] = {
    {{0.22f, 0.45f, 0.85f, 1}, {0.68f, 0.82f, 0.96f, 1}, {0.5f, 0.56f, 0.62f, 1}},
    {{0.32f, 0.25f, 0.55f, 1}, {0.98f, 0.62f, 0.38f, 1}, {0.45f, 0.35f, 0.35f, 1}},
    {{0.02f, 0.03f, 0.1f, 1}, {0.12f, 0.16f, 0.3f, 1}, {0.08f, 0.08f, 0.12f, 1}},
};

// The Logo component sits on the root and drives the picture on its child, which is sized to the
// full 1280 by 720 canvas. It gets both image names and the texture to show them on.
void BuildStartScene(engine::World& world) {
  auto& root = world.CreateObject("Logo");
  auto& picture = world.CreateObject("LogoTexture", &root);
  auto& texture = picture.AddComponent<widgets::Texture>();
  texture.SetSize(1280, 720);
  auto& logo = root.AddComponent<Logo>();
  logo.logo1 = "Logo/logo_ko";
  logo.logo2 = "Logo/logo_en";
  logo.tLogo = &texture;
}

// Each call makes a new object with no parent, carrying the one component. The world creates the
// object, and the caller keeps only the reference.
template <class T>
engine::Ref<T> AddManager(engine::World& world, const char* name) {
  return &world.CreateObject(name).AddComponent<T>();
}

// The one game camera of the side view, at the spectator's start, with its listening point.
engine::Ref<CameraControll> GameCamera(engine::World& world) {
  engine::GameObject& view = world.CreateObject("CameraControll");
  view.SetTag("MainCamera");
  auto& control = view.AddComponent<CameraControll>();
  control.cam = &view.AddComponent<engine::Camera>();
  control.AL = &world.CreateObject("AL");
  control.Sky = &view.AddComponent<render::Skybox>();
  // The camera control gets its own copy of the skies, in the table's order, since a level picks
  // one by its place. The first is shown until then.
  control.SkyMatarial.assign(std::begin(kSkies), std::end(kSkies));
  control.Sky->material = kSkies[0];
  audio::MixerOf(world).SetListener(control.AL);
  // The height follows the map's row count: 5 rows would give 5 * 3 - 9 = 6. The negative z sets
  // the camera back from the plane of play by the spectator's distance.
  view.SetPosition({0, static_cast<float>(StaticManager::Map_Vertical_Count * 3 - 9), -control.specterfar});
  // The main camera is looked up anew on each call instead of being captured, so the callback
  // holds no reference to an object of this scene and yields no view when there is no camera. It
  // does capture the world by reference and must not outlive it.
  render::RendererOf(world).mainView = [&world]() -> std::optional<render::View> {
    engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    render::View main;
    main.position = camera->gameObject().Position();
    main.rotation = camera->gameObject().Rotation();
    main.verticalFov = camera->fieldOfView;
    main.nearClip = camera->nearClip;
    main.farClip = camera->farClip;
    main.background = kSkyColour;
    // The sky is read from the component each time, so a changed material shows without touching
    // the renderer.
    if (auto* sky = camera->gameObject().GetComponent<render::Skybox>()) main.sky = sky->material;
    return main;
  };
  return &control;
}

engine::Ref<engine::GameObject> Container(engine::World& world, const char* name) { return &world.CreateObject(name); }

// One lobby model: a holder with its look loader, animator, skin root and turn animation.
SkinLoader& LobbyModel(engine::World& world, const char* name, engine::Vec3 at, engine::Ref<widgets::Tween>& turn) {
  auto& holder = world.CreateObject(name);
  holder.SetPosition(at);
  auto& loader = holder.AddComponent<SkinLoader>();
  loader.ani = &holder.AddComponent<animation::Animator>();
  // The skin root starts as an empty child, apart from the holder that the tween turns.
  loader.Skin = &world.CreateObject("Skin", &holder);
  auto& tween = holder.AddComponent<widgets::Tween>(widgets::Tween::Kind::Rotation);
  tween.from = {0, 120, 0};  // turning from a three-quarter view to face the camera
  tween.to = {0, 180, 0};
  tween.duration = 0.6f;
  // Hands the animation back through the caller's reference, so the CharacterManager holds the
  // tween as well as the loader.
  turn = &tween;
  return loader;
}

void BuildLobbyModels(engine::World& world, CharacterManager& chars) {
  // The survivor stands at x 1.2 and the zombie at -1.2, which puts them over their slot browsers
  // in the character window's model view. Changing these places shifts them there too.
  chars.LobyHuman = &LobbyModel(world, "LobyHuman", {1.2f, 0, 0}, chars.LobyHumanTween);
  chars.LobyZombie = &LobbyModel(world, "LobyZombie", {-1.2f, 0, 0}, chars.LobyZombieTween);
  chars.avatar = &world.CreateObject("DefaultRig", &chars.gameObject()).AddComponent<animation::Rig>();
}

// The managers are made first and the interface last. Steps that go through a field of the hub,
// such as loading the clips or building the lobby models, must come after the line that fills it.
void BuildMainScene(engine::World& world, const WorldSetup& setup) {
  // The hub comes first so that it is published before any other object wakes.
  auto& mm = world.CreateObject("MainManager").AddComponent<MainManager>();
  mm.Lang = AddManager<LangManager>(world, "LangManager");
  mm.Info = AddManager<InfoManager>(world, "InfoManager");
  mm.Info->gameObject().AddComponent<ShopManager>();  // the shop works on the profile
  mm.Sound = AddManager<SoundManager>(world, "SoundManager");
  mm.Sound->LoadClips();
  auto& music = world.CreateObject("Music").AddComponent<audio::Source>();
  // Adding the source must not start any music by itself; it waits until something plays it.
  music.playOnStart = false;
  music.loop = true;
  mm.Music = &music;
  mm.UI = AddManager<UIManager>(world, "UIManager");
  mm.Server = AddManager<ServerManager>(world, "ServerManager");
  mm.Game = AddManager<GameManager>(world, "GameManager");
  mm.AD = AddManager<ADManager>(world, "ADManager");
  mm.Camera = GameCamera(world);
  mm.Controll = AddManager<ControllManager>(world, "ControllManager");
  mm.Char = AddManager<CharacterManager>(world, "CharacterManager");
  BuildLobbyModels(world, *mm.Char);
  mm.Map = AddManager<MapManager>(world, "MapManager");
  mm.Map->Map = &mm.Map->gameObject();  // the map root is the manager's own object
  mm.Item = AddManager<ItemManager>(world, "ItemManager");

  // Each pair ties a field of the hub to the name of the empty object made for it. The first pair
  // spells out its type so that the others can be plain braces.
  for (auto [field, name] : {std::pair{&MainManager::L_JoinPlayer, "L_JoinPlayer"},
                             {&MainManager::L_Human, "L_Human"},
                             {&MainManager::L_Zombie, "L_Zombie"},
                             {&MainManager::L_PlayerGC, "L_PlayerGC"},
                             {&MainManager::L_Effect, "L_Effect"},
                             {&MainManager::L_Item, "L_Item"},
                             {&MainManager::L_ZombieItem, "L_ZombieItem"},
                             {&MainManager::L_ActiveItem, "L_ActiveItem"},
                             {&MainManager::GC_Item, "GC_Item"},
                             {&MainManager::GC_HitEff, "GC_HitEff"},
                             {&MainManager::GC_UIReward, "GC_UIReward"},
                             {&MainManager::GC_Emo, "GC_Emo"}})
    mm.*field = Container(world, name);

  // The managers must be in the hub by now: the interface's builders leave out the handlers of a
  // manager they get as null.
  BuildInterface(world, mm, {.logScreen = setup.logScreen});
  // Added after the interface, so the widgets it works with are already built.
  if (setup.autoplay) world.CreateObject("Autoplay").AddComponent<Autoplay>();
}

}  // namespace

void RegisterScenes(engine::World& world, const WorldSetup& setup) {
  world.RegisterScene(0, BuildStartScene);
  // The setup is captured by value, because the scene may be built after this function has
  // returned and the caller's object is gone.
  world.RegisterScene(1, [setup](engine::World& w) { BuildMainScene(w, setup); });
}

}  // namespace app
