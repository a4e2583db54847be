#include "world/particle_system.h"

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  playTime_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Update() {
  if (playing_) playTime_ += world().DeltaTime();
}

void RestartParticles(ParticleSystem* particles) {
  if (!particles) return;
  if (particles->IsPlaying()) particles->Stop();
  particles->Play();
}
