#pragma once
// How the world's effects look: camera-facing particle sprays (and, for an emoticon, its
// face as a camera-facing label) added to their resources beside the game's own
// components. The sprays start with their object; a ParticleSystem beside them restarts
// and stops them (see world/particle_system.h).
#include "platform/engine.h"

// The burning area: flames rising over its floor, their smoke above them.
void DrawFireArea(engine::GameObject& root);
// The smoke area: a slow, wide grey cloud.
void DrawSmokeArea(engine::GameObject& root);
// A thrown bottle: a small coloured ball (fire: amber, smoke: grey).
void DrawBottle(engine::GameObject& root, bool fire);
// A hit: a short red burst.
void DrawHitEffect(engine::GameObject& root);
// The zombie's speed-up: green streaks around the avatar.
void DrawSpeedUpEffect(engine::GameObject& root);
// Emoticon `number` (1 to 4 on the panel; others get the first face): a face on a disc and a
// few sparkles.
void DrawEmoticon(engine::GameObject& root, int number);
// The face emoticon `number` shows (the same fallback), for the panel's buttons too.
const char* EmoticonFace(int number);
