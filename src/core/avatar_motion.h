#pragma once
// An avatar's motion state, as the local controls, the ladder sensor and the bots set it.
enum class AvatarMotion { none = 0, Ladder = 1, Sit = 2, Fall = 3 };
