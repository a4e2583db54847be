#pragma once
// A particle system in the world, reduced to what the game drives: play, stop, and whether
// (and for how long) it has been playing. The sprays that draw it (render::ParticleEmitter on
// its object and below) start over when it plays and stop when it stops.
#include "platform/engine.h"

class ParticleSystem : public engine::Component {
 public:
  // Starts emitting from the beginning; playing again without a stop continues.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Seconds since the last start from a stop, advanced while the object is switched on.
  double PlayTime() const { return playTime_; }

  void Update() override;

 private:
  bool playing_ = false;
  double playTime_ = 0;
};

// Stop when playing, then play: the effect starts over.
void RestartParticles(ParticleSystem* particles);
