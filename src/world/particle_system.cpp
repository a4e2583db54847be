/*
 * Drives the emitters of an object as one, with a playing flag that makes a second Play a no-op
 * and gates the clock.
 */
#include "world/particle_system.h"

#include "platform/render.h"

namespace {

void ForEachSpray(engine::GameObject& o, void (render::ParticleEmitter::*act)()) {
  for (render::ParticleEmitter* spray : o.GetComponentsInChildren<render::ParticleEmitter>(true)) (spray->*act)();
}

}  // namespace

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  playTime_ = 0;
  ForEachSpray(gameObject(), &render::ParticleEmitter::Play);
}

void ParticleSystem::Stop() {
  playing_ = false;
  ForEachSpray(gameObject(), &render::ParticleEmitter::Stop);
}

void ParticleSystem::Update() {
  if (playing_) playTime_ += world().DeltaTime();
}

void RestartParticles(ParticleSystem* particles) {
  if (!particles) return;
  // Play returns at once while the flag is set, so the stop has to come first.
  if (particles->IsPlaying()) particles->Stop();
  particles->Play();
}
