// The 3D view in the window, drawn by Mesa's software driver and read back: what the camera
// sees lands where the lens puts it, hidden things do not show, the interface covers the
// scene, and an interface rectangle shows its own view. The frames are kept as PNG files in
// the build folder ($HORDE_SCREENSHOT_DIR) for people to look at.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render.h"
#include "platform/widgets.h"
#include "platform/window/font_locator.h"
#include "platform/window/test_window.h"
#include "support/image_files.h"
#include "support/screenshots.h"

namespace window {
namespace {

using testing_support::Bitmap;

constexpr render::Color kSky{0.45f, 0.65f, 0.90f, 1};

bool Reddish(std::array<int, 3> p) { return p[0] > 120 && p[1] < 40 && p[2] < 40; }
bool Yellowish(std::array<int, 3> p) { return p[0] > 120 && p[1] > 120 && p[2] < 40; }
bool Magentaish(std::array<int, 3> p) { return p[0] > 150 && p[2] > 150 && p[1] < 90; }
bool SkyLike(std::array<int, 3> p) {
  return std::abs(p[0] - 115) < 8 && std::abs(p[1] - 166) < 8 && std::abs(p[2] - 230) < 8;
}

class SceneScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = OpenOffscreen(world, 1280, 800);  // 40 px bars above and below
    if (!window_) GTEST_SKIP() << "no display (Xvfb) and no offscreen SDL video driver with OpenGL 3.3";
    camera.position = {0, 1, -10};
    camera.background = kSky;
    render::RendererOf(world).mainView = [this] { return std::optional<render::View>(camera); };
  }

  render::MeshRenderer& Box(const std::string& name, engine::Vec3 at, render::Color color) {
    auto& o = world.CreateObject(name);
    o.SetLocalPosition(at);
    auto& r = o.AddComponent<render::MeshRenderer>();
    r.SetBox({2, 2, 2});
    r.SetColor(color);
    return r;
  }

  // A world point's pixel in the 1280 x 800 window (reference screen plus the 40 px bar).
  static std::pair<int, int> PixelOf(const render::View& view, engine::Vec3 p) {
    return testing_support::PixelOf(view, p, 40);
  }

  Bitmap Shoot(const std::string& name) {
    world.Step(engine::World::kHeadlessFrame);
    return testing_support::ShootWindow(*window_, name);
  }

  engine::World world{"scene"};
  engine::World::Scope scope{world};
  render::View camera;
  std::unique_ptr<Window> window_;
};

TEST_F(SceneScreenshotTest, TheCameraSeesWhatIsShownWhereTheLensPutsItUnderTheInterface) {
  Box("Red", {0, 1, 0}, {1, 0, 0, 1});
  Box("Hidden", {4, 1, 0}, {0, 0, 1, 1}).SetVisible(false);
  auto& model = world.CreateObject("Model");
  model.SetLayer(render::kInterfaceModelLayer);  // shown only through the interface
  model.SetLocalPosition({-4, 1, 0});
  model.AddComponent<render::MeshRenderer>().SetSphere(1);
  auto& tag = world.CreateObject("Tag").AddComponent<render::Billboard>();
  tag.gameObject().SetLocalPosition({0, 3.2f, 0});
  tag.text = "[ff00ff]TAG TAG";
  tag.height = 0.8f;
  auto& badge = world.CreateObject("Badge").AddComponent<widgets::Sprite>();
  badge.gameObject().SetLocalPosition({40, 40, 0});  // over the upper right of the red box
  badge.SetSpriteName("check_back");                 // a light themed face
  badge.SetSize(40, 40);

  Bitmap shot = Shoot("scene");
  ASSERT_EQ(shot.width, 1280);
  auto [rx, ry] = PixelOf(camera, {0, 1, -1});  // the red box's front face, at its centre
  EXPECT_EQ(std::make_pair(rx, ry), std::make_pair(640, 400));
  EXPECT_TRUE(Reddish(shot.Rgb(rx, ry))) << shot.Rgb(rx, ry)[0] << "," << shot.Rgb(rx, ry)[1];
  auto [hx, hy] = PixelOf(camera, {4, 1, -1});
  EXPECT_TRUE(SkyLike(shot.Rgb(hx, hy)));  // the hidden box leaves the sky
  auto [mx, my] = PixelOf(camera, {-4, 1, -1});
  EXPECT_TRUE(SkyLike(shot.Rgb(mx, my)));                       // the interface model is not in the main view
  EXPECT_EQ(shot.Rgb(640, 10), (std::array<int, 3>{0, 0, 0}));  // the bar stays clear of the scene
  auto badgeColour = shot.Rgb(640 + 40, 400 - 40);
  EXPECT_FALSE(Reddish(badgeColour));  // the widget is drawn over the box
  EXPECT_GT(badgeColour[0], 200);      // the check box's light face

  FrameStats stats = window_->LastFrameStats();
  EXPECT_EQ(stats.sceneItems, 1 + 1);  // the red box and the tag
  EXPECT_LE(stats.sceneDrawCalls, 2);

  if (FindFont("").empty()) GTEST_SKIP() << "no font installed: text billboards are not drawn";
  auto [tx, ty] = PixelOf(camera, {0, 3.2f, 0});
  int magenta = 0;
  for (int x = tx - 120; x < tx + 120; ++x)
    for (int y = ty - 30; y < ty + 30; ++y) magenta += Magentaish(shot.Rgb(x, y)) ? 1 : 0;
  EXPECT_GT(magenta, 150);  // the tag's text, in its markup colour, facing the camera
}

TEST_F(SceneScreenshotTest, AnInterfaceRectangleShowsItsOwnViewOfTheModelLayer) {
  auto& model = world.CreateObject("Model");
  model.SetLayer(render::kInterfaceModelLayer);
  model.SetLocalPosition({100, 0, 0});
  auto& sphere = model.AddComponent<render::MeshRenderer>();
  sphere.SetSphere(0.8f);
  sphere.SetColor({1, 1, 0, 1});
  Box("Ground", {100, 0, 3}, {0.2f, 0.2f, 0.2f, 1});  // behind the model, but on the main layers

  auto& panel = world.CreateObject("Panel");
  panel.SetLocalPosition({-400, 150, 0});
  auto& back = panel.AddComponent<widgets::Sprite>();
  back.SetSpriteName("window_back");
  back.SetSize(320, 320);
  auto& frame = world.CreateObject("ModelFrame", &panel);
  auto& view = frame.AddComponent<render::ModelView>();
  view.SetSize(300, 300);
  view.position = {100, 0, -4};
  view.background = render::Color{0.1f, 0.1f, 0.1f, 1};
  auto& cover = world.CreateObject("Cover").AddComponent<widgets::Sprite>();
  cover.gameObject().SetLocalPosition({-400, 250, 0});
  cover.SetSpriteName("check_back");
  cover.SetSize(40, 40);
  cover.SetDepth(1);  // a widget above the model view covers it

  Bitmap shot = Shoot("model_view");
  auto centre = shot.Rgb(640 - 400, 400 - 150);
  EXPECT_TRUE(Yellowish(centre)) << centre[0] << "," << centre[1] << "," << centre[2];
  auto corner = shot.Rgb(640 - 400 - 140, 400 - 150 - 140);
  EXPECT_NEAR(corner[0], 26, 3);  // the view's own background; the ground is not on its layers
  EXPECT_FALSE(Yellowish(shot.Rgb(640 - 400, 400 - 250)));  // under the cover
  EXPECT_TRUE(SkyLike(shot.Rgb(640 + 400, 400)));           // the main view: its sky, no model

  frame.SetActive(false);
  Bitmap closed = Shoot("model_view_closed");
  EXPECT_FALSE(Yellowish(closed.Rgb(640 - 400, 400 - 150)));
}

}  // namespace
}  // namespace window
