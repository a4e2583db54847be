// The cost of a frame of the 3D view: a stage of 600 boxes in a static batch, 20 moving
// avatars (a capsule body and five parts each, a name tag), two burning areas and a smoke
// cloud as particle sprays, and the sky, seen from the side. Then the game itself: the
// offline client's first stage with 20 bots of the shipped looks, animated and steered by
// their own code, a frame of the world and of the window at a time. Building the
// draw list alone, and building it and submitting it through the window's OpenGL path
// (Mesa's software driver under Xvfb, or SDL's display-less EGL driver). Counters: the draw
// items and the GL draw calls of one frame: those of the 3D views, and every call the frame
// made, the interface's and the name tags' included (counted at libepoxy's dispatch).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/game_world.h"
#include "characters/player_controller.h"
#include "controls/camera_controll.h"
#include "core/main_manager.h"
#include "lobby/server_manager.h"
#include "platform/camera.h"
#include "platform/network.h"
#include "platform/render.h"
#include "platform/render/gl_backend.h"
#include "platform/window.h"
#include "ui/name_text_3d.h"
#include "ui/ui_manager.h"
#include "ui/window_manager.h"
#include "world/map_element.h"
#include "world/map_manager.h"

namespace {

using engine::Vec3;

constexpr int kStageBoxes = 600;
constexpr int kAvatars = 20;

// Every GL draw call of the process: libepoxy calls GL through pointers that it fills on
// their first use, so once each is filled it is wrapped by one that counts.
class DrawCalls {
 public:
  static void Install() {
    if (installed_) return;
    // Count-zero calls resolve the pointers; their errors (nothing bound) are dropped.
    glDrawArrays(GL_TRIANGLES, 0, 0);
    glDrawElements(GL_TRIANGLES, 0, GL_UNSIGNED_INT, nullptr);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 0, 0);
    glDrawElementsInstanced(GL_TRIANGLES, 0, GL_UNSIGNED_INT, nullptr, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
    arrays_ = epoxy_glDrawArrays;
    elements_ = epoxy_glDrawElements;
    arraysInstanced_ = epoxy_glDrawArraysInstanced;
    elementsInstanced_ = epoxy_glDrawElementsInstanced;
    epoxy_glDrawArrays = [](GLenum m, GLint f, GLsizei c) { ++count_, arrays_(m, f, c); };
    epoxy_glDrawElements = [](GLenum m, GLsizei c, GLenum t, const void* i) { ++count_, elements_(m, c, t, i); };
    epoxy_glDrawArraysInstanced = [](GLenum m, GLint f, GLsizei c, GLsizei n) {
      ++count_, arraysInstanced_(m, f, c, n);
    };
    epoxy_glDrawElementsInstanced = [](GLenum m, GLsizei c, GLenum t, const void* i, GLsizei n) {
      ++count_, elementsInstanced_(m, c, t, i, n);
    };
    installed_ = true;
  }
  static int Take() { return std::exchange(count_, 0); }

 private:
  static inline bool installed_ = false;
  static inline int count_ = 0;
  static inline decltype(epoxy_glDrawArrays) arrays_ = nullptr;
  static inline decltype(epoxy_glDrawElements) elements_ = nullptr;
  static inline decltype(epoxy_glDrawArraysInstanced) arraysInstanced_ = nullptr;
  static inline decltype(epoxy_glDrawElementsInstanced) elementsInstanced_ = nullptr;
};

// Text images for the tags of the render layer alone: a plain block the text's size.
class BlockText : public render::TextSource {
 public:
  float Aspect(std::string_view markup, int) override { return 0.5f * static_cast<float>(markup.size()); }
  render::TextImage Render(std::string_view markup, int pixelSize) override {
    render::TextImage image;
    image.height = pixelSize;
    image.width = static_cast<int>(Aspect(markup, pixelSize) * static_cast<float>(pixelSize));
    image.rgba.assign(static_cast<size_t>(image.width * image.height * 4), 255);
    return image;
  }
};

struct Scene {
  engine::World world{"bench"};
  engine::World::Scope scope{world};
  std::vector<engine::GameObject*> avatars;
  render::View view;

  Scene() {
    // Floors, walls, ladders and cover: four colours, as a built level has them.
    const render::Color kinds[4] = {
        {0.45f, 0.38f, 0.30f, 1}, {0.35f, 0.35f, 0.40f, 1}, {0.75f, 0.60f, 0.25f, 1}, {0.30f, 0.45f, 0.30f, 1}};
    engine::GameObject& level = world.CreateObject("Level");
    for (int i = 0; i < kStageBoxes; ++i) {
      auto& piece = world.CreateObject("Piece", &level);
      piece.SetLocalPosition(
          {static_cast<float>(i % 60) - 30, static_cast<float>(i / 60) * 1.5f - 6, static_cast<float>(i % 3)});
      auto& r = piece.AddComponent<render::MeshRenderer>();
      r.SetBox({1, 0.4f, 2});
      r.SetColor(kinds[i % 4]);
    }
    render::BatchStatic(level);
    for (int a = 0; a < kAvatars; ++a) avatars.push_back(&Avatar(a));
    view.position = {0, 0, -28};
    view.background = render::Color{0.5f, 0.7f, 0.9f, 1};
    view.sky = render::SkyMaterial{};
    for (float x : {-12.0f, 8.0f}) Spray(x, 28, 0.8f, {1, 0.7f, 0.2f, 0.9f});
    Spray(0, 24, 3, {0.8f, 0.8f, 0.8f, 0.8f});
    render::RendererOf(world).mainView = [this] { return std::optional<render::View>(view); };
  }

  engine::GameObject& Avatar(int index) {
    auto& root = world.CreateObject("Avatar");
    root.SetLocalPosition({static_cast<float>(index) * 2.5f - 25, 0, 0});
    root.AddComponent<render::PoseInterpolation>();
    root.AddComponent<render::MeshRenderer>().SetCapsule(0.3f, 1.2f);
    auto part = [&](Vec3 at, Vec3 size, bool sphere) {
      auto& o = world.CreateObject("Part", &root);
      o.SetLocalPosition(at);
      auto& r = o.AddComponent<render::MeshRenderer>();
      if (sphere)
        r.SetSphere(size.x);
      else
        r.SetBox(size);
      r.SetColor({0.9f, 0.75f, 0.6f, 1});
    };
    part({0, 0.85f, 0}, {0.25f, 0, 0}, true);  // head
    for (float side : {-1.0f, 1.0f}) {
      part({side * 0.4f, 0.1f, 0}, {0.15f, 0.6f, 0.15f}, false);    // arm
      part({side * 0.15f, -0.8f, 0}, {0.18f, 0.6f, 0.18f}, false);  // leg
    }
    auto& tag = root.AddComponent<render::Billboard>();
    tag.text = "[ffcc00]Player" + std::to_string(index);
    tag.offset = {0, 1.4f, 0};
    tag.height = 0.35f;
    return root;
  }

  void Spray(float x, int count, float lifetime, render::Color colour) {
    auto& o = world.CreateObject("Effect");
    o.SetLocalPosition({x, -5.5f, -0.5f});
    auto& spray = o.AddComponent<render::ParticleEmitter>();
    spray.count = count;
    spray.lifetime = lifetime;
    spray.spread = {0.8f, 0.1f, 0.6f};
    spray.startColor = colour;
    spray.endColor = {colour.r, colour.g, colour.b, 0};
  }

  // The avatars run and bob, as animated ones would; the frame advances the sprays' clocks.
  void Animate(double t) {
    world.Step(1.0 / 60);
    for (size_t i = 0; i < avatars.size(); ++i) {
      float phase = static_cast<float>(t * 3 + static_cast<double>(i));
      avatars[i]->SetLocalPosition(
          {static_cast<float>(i) * 2.5f - 25 + std::sin(phase), std::fabs(std::sin(phase * 2)) * 0.3f, 0});
      for (size_t p = 0; p < avatars[i]->ChildCount(); ++p)
        avatars[i]->Child(p)->SetLocalRotation(engine::Quat::Euler(std::sin(phase + static_cast<float>(p)) * 30, 0, 0));
    }
  }
};

void BM_BuildDrawList(benchmark::State& state) {
  Scene scene;
  double t = 0;
  render::DrawList list;
  for (auto _ : state) {
    scene.Animate(t += 1.0 / 60);
    list = render::BuildDrawList(scene.world, scene.view);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["batches"] = list.batches;
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

std::unique_ptr<window::Window> OpenWindow(engine::World& world, benchmark::State& state) {
  window::WindowOptions options;
  options.hidden = true;
  if (!std::getenv("DISPLAY")) options.videoDriver = "offscreen";
  auto win = window::Window::Open(world, options);
  if (!win)
    state.SkipWithError("no OpenGL 3.3 window (no display and no offscreen driver)");
  else
    DrawCalls::Install();
  return win;
}

// What the window's last frame drew: the 3D items and their calls, the interface's items, and
// every GL call of the frame (the 3D views, the tags, the interface).
void CountLastFrame(window::Window& win, benchmark::State& state) {
  DrawCalls::Take();
  win.Present();
  const int frameCalls = DrawCalls::Take();
  window::FrameStats stats = win.LastFrameStats();
  state.counters["items"] = stats.sceneItems;
  state.counters["draw_calls"] = stats.sceneDrawCalls;
  state.counters["ui_items"] = stats.drawItems;
  state.counters["frame_calls"] = frameCalls;
}

// The whole frame of the window: the 3D view, the (empty) interface, showing the frame.
void BM_BuildAndSubmit(benchmark::State& state) {
  Scene scene;
  auto win = OpenWindow(scene.world, state);
  if (!win) return;
  double t = 0;
  for (auto _ : state) {
    scene.Animate(t += 1.0 / 60);
    win->Present();
  }
  CountLastFrame(*win, state);
}
BENCHMARK(BM_BuildAndSubmit)->Unit(benchmark::kMillisecond);

// The render layer alone: the draw list built and drawn into an offscreen frame.
void BM_BuildAndDraw(benchmark::State& state) {
  Scene scene;
  auto win = OpenWindow(scene.world, state);  // for its GL context
  if (!win) return;
  auto gl = render::GlRenderer::Create();
  BlockText tags;
  gl->SetTextSource(&tags);
  auto target = render::GlTarget::Create();
  target->Bind(1280, 720);
  double t = 0;
  render::SubmitStats stats;
  for (auto _ : state) {
    scene.Animate(t += 1.0 / 60);
    render::DrawList list = render::BuildDrawList(scene.world, scene.view);
    stats = gl->Draw(list, render::RendererOf(scene.world).meshes, {0, 0, 1280, 720});
    gl->EndFrame();
  }
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["uploads"] = stats.uploads;
}
BENCHMARK(BM_BuildAndDraw)->Unit(benchmark::kMillisecond);

// The offline game client with its first stage and 20 bots standing on it, watched by the
// side camera from the stage's middle.
struct GameScene {
  std::unique_ptr<engine::World> world = app::CreateGameWorld({});
  engine::World::Scope scope{*world};
  bool ready = false;

  GameScene() {
    auto hub = [&] { return world->GetSingleton<MainManager>(); };
    auto* net = world->GetService<network::Client>();
    for (int frame = 0; frame < 600 && !(hub() && hub()->Server->Connected && net->InRoom() && hub()->Map->CurruntMap);
         ++frame)
      world->Step(engine::World::kHeadlessFrame);
    if (!hub() || !hub()->Map->CurruntMap) return;
    if (WindowManager* windows = hub()->UI->Window.Get()) windows->NickJoin_Close();
    for (int i = 0; i < kAvatars; ++i) {
      network::CreationData looks{i % 4 == 0, true, "Bot" + std::to_string(i), 1 + i * 7, 1 + i * 11, 2 + i * 5, i % 9,
                                  7,          false};
      net->InstantiateRoomObject(i % 4 == 0 ? Player_Controller::kZombiePath : Player_Controller::kHumanPath,
                                 {static_cast<float>(i % 10) * 2 - 9, 1.5f + static_cast<float>(i / 10) * 3, 0}, {}, 0,
                                 looks);
    }
    for (int frame = 0; frame < 60; ++frame) world->Step(engine::World::kHeadlessFrame);
    // Every name tag shown, as a match in play shows them.
    for (engine::GameObject* root : world->Roots())
      for (NameText3D* tag : root->GetComponentsInChildren<NameText3D>(true)) tag->Show(true);
    engine::Camera* camera = engine::Camera::Main(*world);
    if (!camera) return;
    camera->gameObject().GetComponent<CameraControll>()->SetEnabled(false);
    camera->gameObject().SetPosition({0, 3, -13});
    ready = true;
  }
};

void BM_GameFrame(benchmark::State& state) {
  GameScene scene;
  if (!scene.ready) return state.SkipWithError("the offline game built no stage");
  auto win = OpenWindow(*scene.world, state);
  if (!win) return;
  for (auto _ : state) {
    scene.world->Step(1.0 / 60);
    win->Present();
  }
  CountLastFrame(*win, state);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);

void BM_GameDrawList(benchmark::State& state) {
  GameScene scene;
  if (!scene.ready) return state.SkipWithError("the offline game built no stage");
  render::Renderer& renderer = render::RendererOf(*scene.world);
  render::DrawList list;
  for (auto _ : state) {
    list = render::BuildDrawList(*scene.world, *renderer.mainView());
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["batches"] = list.batches;
}
BENCHMARK(BM_GameDrawList)->Unit(benchmark::kMillisecond);

}  // namespace
