#pragma once
// The numbers of local movement, apart from any scene: the speed factor per side and
// situation, the heading of a stick value, the turn towards it and the animator's speeds.
namespace movement {

// Velocity change per physics step, as a fraction of the velocity, taken once (twice above
// kDoubleDragSpeedSq).
inline constexpr float kDrag = 6;
inline constexpr float kDoubleDragSpeedSq = 2;
inline constexpr float kStandingSpeedSq = 0.2f;
inline constexpr float kFallAfter = 0.2f;  // seconds off the ground before a fall
inline constexpr float kTurnRate = 10;     // fraction of the turn per second
inline constexpr float kInjuredPush = 0.8f;
inline constexpr float kLadderUpPush = 0.6f;
inline constexpr float kLadderSidePush = 0.4f;
inline constexpr float kRadToDeg = 57.29578f;

// What the speed factor depends on.
struct SpeedSituation {
  bool zombie = false;
  bool ready = false;         // the ready phase is on
  bool finalMinute = false;   // GameManager.a60sec
  float addSpeed = 0;         // escape boost left
  float zombieItemSpeed = 0;  // zombie speed-up left
};

struct SpeedFactor {
  float m = 1;
  bool usesItemSpeed = false;  // the zombie speed-up runs down while this factor is in use
};

SpeedFactor SpeedFactorFor(const SpeedSituation& s);

// The heading (degrees about y) the stick asks for: right 90, left 270, up 0, down 180.
float HeadingOf(float fx, float fz);
// On a ladder the avatar faces the ladder unless it climbs down.
float LadderHeadingOf(float fx, float fz);

// The shortest-way interpolation of headings in degrees, t clamped to 0..1.
float LerpAngle(float from, float to, float t);

// s rounded to two decimals, through its two-decimal text.
float to2(float s);

// The animator's "Speed" while the stick moves the avatar.
float RunningSpeedParameter(bool zombie, int hp, bool finalMinute, float zombieItemSpeed);
// The animator's "Speed" of a survivor (or zombie) that stands.
float StandingSpeedParameter(bool zombie, int hp);

}  // namespace movement
