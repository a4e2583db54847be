#pragma once
// A ladder as the player sees it: two rails and rungs with gaps between them, at the back of
// its climbing volume, so that a climbing avatar stays in front of it.
#include "platform/render.h"

inline constexpr float kLadderRungSpacing = 0.3f;
inline constexpr float kLadderBarThickness = 0.07f;

// For a climbing volume of `size` centred on the origin.
render::Mesh LadderMesh(engine::Vec3 size);
