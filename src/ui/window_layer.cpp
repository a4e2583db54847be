#include "ui/window_layer.h"

#include <algorithm>

#include "platform/widgets.h"

std::vector<WindowLayer*> WindowLayer::OpenWindows(engine::World& world) {
  std::vector<WindowLayer*> open;
  for (engine::GameObject* root : world.Roots())
    for (WindowLayer* w : root->GetComponentsInChildren<WindowLayer>())
      if (w->IsActiveAndEnabled()) open.push_back(w);
  std::stable_sort(open.begin(), open.end(),
                   [](const WindowLayer* a, const WindowLayer* b) { return a->band_ < b->band_; });
  return open;
}

void WindowLayer::OnEnable() {
  // The others close up from the lowest band, so that the bands stay below the dialogs
  // however often windows open and close.
  int band = kBaseDepth;
  for (WindowLayer* other : OpenWindows(world())) {
    if (other == this) continue;
    other->MoveTo(band);
    band += kBandDepths;
  }
  MoveTo(band);
}

void WindowLayer::MoveTo(int band) {
  // Each widget keeps its place within the window; widgets added since the last move were
  // laid out in the band the window had then.
  for (widgets::Widget* w : gameObject().GetComponentsInChildren<widgets::Widget>(true))
    w->SetDepth(w->Depth() - band_ + band);
  band_ = band;
}
