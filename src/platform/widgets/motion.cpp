/*
 * Moves a tween's factor between 0 and 1 by frame time and writes the blend of from and to onto
 * the object; particle effects are only timed here. Play sets the direction and restarts the delay
 * but keeps the factor, so a tween can turn round midway. ResetToBeginning jumps to the start for
 * the current direction.
 */
#include <algorithm>

#include "platform/widgets.h"

namespace widgets {

void Tween::ResetToBeginning() {
  factor_ = forward_ ? 0.0f : 1.0f;
  waited_ = 0;
  Apply();
}

void Tween::Play(bool forward) {
  forward_ = forward;
  playing_ = true;
  waited_ = 0;
}

void Tween::SetFactor(float f) {
  factor_ = std::clamp(f, 0.0f, 1.0f);
  Apply();
}

void Tween::Apply() {
  engine::Vec3 v = engine::Vec3::Lerp(from, to, factor_);
  switch (kind_) {
    case Kind::Position:
      gameObject().SetLocalPosition(v);
      break;
    case Kind::Scale:
      gameObject().SetLocalScale(v);
      break;
    case Kind::Rotation:
      gameObject().SetLocalRotation(engine::Quat::Euler(v));
      break;
    case Kind::Alpha:
      if (auto* w = gameObject().GetComponent<Widget>()) w->SetAlpha(v.x);
      break;
  }
}

void Tween::Update() {
  if (!playing_) return;
  float dt = static_cast<float>(world().DeltaTime());
  if (waited_ < delay) {
    waited_ += dt;
    if (waited_ < delay) return;
    // With a delay of 0.5 s, 0.4 s already waited and a 0.2 s frame, 0.1 s is left for moving.
    dt = waited_ - delay;  // the part of the frame after the delay
  }
  // A duration of 0 covers the whole way in one step.
  float step = duration > 0 ? dt / duration : 1.0f;
  float f = factor_ + (forward_ ? step : -step);
  bool finished = false;
  switch (style) {
    case Style::Once:
      finished = forward_ ? f >= 1 : f <= 0;
      f = std::clamp(f, 0.0f, 1.0f);
      break;
    case Style::Loop:
      while (f > 1) f -= 1;
      while (f < 0) f += 1;
      break;
    case Style::PingPong:
      // Overshoot is mirrored: 1.1 becomes 0.9 and the direction turns.
      if (f > 1) f = 2 - f, forward_ = false;
      if (f < 0) f = -f, forward_ = true;
      break;
  }
  factor_ = std::clamp(f, 0.0f, 1.0f);
  Apply();
  if (finished) {
    // Cleared before the handlers run, so a handler that calls Play again is not undone.
    playing_ = false;
    onFinished_.Run();
  }
}

void ParticleEffect::Play() {
  playing_ = true;
  elapsed_ = 0;
  ++plays_;
}

void ParticleEffect::Update() {
  if (!playing_) return;
  elapsed_ += static_cast<float>(world().DeltaTime());
  if (elapsed_ >= duration) playing_ = false;
}

}  // namespace widgets
