/*
 * Draws the placeholder for a rewarded video and handles taps on it. Showing is the gate for all
 * of this: it gives null when the world has no ads service or no video is showing, and then the
 * overlay is empty, nothing is covered and a tap does nothing. AdCloseRect supplies both the drawn
 * button and the tap area, so the two agree.
 */
#include "platform/window/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/ads.h"

namespace window {
namespace {

constexpr int kCloseSize = 80;
constexpr int kFontSize = 40;

ads::RewardedVideo* Showing(engine::World& world) {
  auto* service = world.GetService<ads::Service>();
  return service && service->Rewarded().IsShowing() ? &service->Rewarded() : nullptr;
}

std::vector<DrawItem> Caption(const std::string& text, widgets::Rect rect, const MeasureText& measure) {
  TextBlock block;
  block.rect = rect;
  block.fontSize = kFontSize;
  return LayoutText({widgets::TextRun{text, {1, 1, 1, 1}}}, block, measure, 1);
}

}  // namespace

widgets::Rect AdCloseRect() {
  // The origin is the screen's centre with y up, so the button sits 10 units in from the top right
  // corner. At 1280 x 720 its lower left corner is (550, 270).
  float w = widgets::kReferenceWidth, h = widgets::kReferenceHeight;
  return {w / 2 - kCloseSize - 10, h / 2 - kCloseSize - 10, kCloseSize, kCloseSize};
}

bool AdCovers(engine::World& world) { return Showing(world) != nullptr; }

std::vector<DrawItem> AdOverlay(engine::World& world, const MeasureText& measure) {
  ads::RewardedVideo* video = Showing(world);
  if (!video) return {};
  float w = widgets::kReferenceWidth, h = widgets::kReferenceHeight;
  std::vector<DrawItem> items{SpriteDraw({-w / 2, -h / 2, w, h}, "ad_back"),
                              SpriteDraw({-260, -70, 520, 140}, "dialog_back")};
  // Rounds up, so 0.2 s left still reads 1.
  std::string left = std::to_string(static_cast<int>(std::ceil(video->SecondsLeft())));
  for (DrawItem& text : Caption("Video " + left + " s", {-w / 2, -50, w, 100}, measure)) items.push_back(text);
  widgets::Rect close = AdCloseRect();
  items.push_back(SpriteDraw(close, "ad_close"));
  for (DrawItem& text : Caption("X", close, measure)) items.push_back(text);
  return items;
}

void AdTap(engine::World& world, engine::Vec2 point) {
  ads::RewardedVideo* video = Showing(world);
  if (video && AdCloseRect().Contains(point)) video->Skip();
}

}  // namespace window
