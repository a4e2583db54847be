#pragma once
// The rewarded video of the local ads provider as a front end shows it: while a video plays
// it covers the whole screen (a placeholder with the seconds left) with a close button in the
// top right corner; a tap on the button skips the video, other taps reach nothing under it.
#include <vector>

#include "platform/engine.h"
#include "platform/window/widget_draw_list.h"

namespace window {

// The close button, on the reference screen.
widgets::Rect AdCloseRect();
// The placeholder's draw items, painted above everything; none while no video plays.
std::vector<DrawItem> AdOverlay(engine::World& world, const MeasureText& measure);
// Whether a video covers the screen (and takes every tap).
bool AdCovers(engine::World& world);
// A tap released at `point` while a video covers the screen: the close button skips it.
void AdTap(engine::World& world, engine::Vec2 point);

}  // namespace window
