// The avatar's positional sounds: a pool of sources on the avatar object, and the sound events
// its animation clips call by name.
#include <optional>

#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "ui/sound_manager.h"

namespace {

constexpr float kFootLimit = 9;
constexpr float kSoundLimit = 8;

void Configure(audio::Source& source, float min, float max, bool linier) {
  source.spatialBlend = 1;
  source.minDistance = min;
  source.maxDistance = max;
  source.rolloff = linier ? audio::Rolloff::Linear : audio::Rolloff::Logarithmic;
}

// Where the sounds are heard from: the camera's listening point, which it keeps just above
// the followed avatar (or on the play plane while spectating), not the camera itself, which
// stands far in front of the stage.
std::optional<engine::Vec3> ListeningPoint() {
  CameraView* camera = CurrentCamera();
  return camera ? camera->HearingPoint() : std::nullopt;
}

SoundManager* Sounds() { return MainManager::Get(&MainManager::Sound); }

}  // namespace

void Player_Controller::PlaySource(audio::Source& ads, const audio::ClipRef& ac, float volume) {
  ads.playOnStart = false;
  ads.clip = ac;
  ads.volume = volume;
  ads.Play();
}

void Player_Controller::PlayAudio(const audio::ClipRef& ac, float v, float min, float max, bool linier) {
  for (const auto& component : gameObject().Components()) {
    auto* source = dynamic_cast<audio::Source*>(component.get());
    if (!source || source->IsPlaying()) continue;
    Configure(*source, min, max, linier);
    PlaySource(*source, ac, v);
    return;
  }
  auto& added = gameObject().AddComponent<audio::Source>();
  Configure(added, min, max, linier);
  PlaySource(added, ac, v);
}

void Player_Controller::PlayEvent(const audio::ClipRef& clip, float limit, float volume, float min, float max) {
  std::optional<engine::Vec3> ear = ListeningPoint();
  if (!ear || engine::Vec3::Distance(*ear, gameObject().Position()) > limit) return;
  PlayAudio(clip, volume, min, max, true);
}

void Player_Controller::Foot() {
  SoundManager* s = Sounds();
  if (!s) return;
  if (_team == PlayerTeam::Zombie)
    PlayEvent(s->ZombieFootSound, kFootLimit, 0.3f, 1, 5);
  else
    PlayEvent(s->HumanFootSound, kFootLimit, 0.55f, 1, 5);
}

void Player_Controller::Jumpsound() {
  SoundManager* s = Sounds();
  if (!s) return;
  if (_team != PlayerTeam::Zombie) return PlayEvent(s->HumanJumpSound, kSoundLimit, 0.5f, 2, 6);
  PlayEvent(s->HumanJumpSound, kSoundLimit, 0.5f, 1.5f, 5);
  PlayEvent(s->ZombieJumpSound, kSoundLimit, 1, 1, 6);
}

void Player_Controller::Attacksound() {
  if (SoundManager* s = Sounds()) PlayEvent(s->ZombieAttackSound, kSoundLimit, 0.2f, 1.5f, 6);
}

void Player_Controller::Attackstartsound() {
  if (SoundManager* s = Sounds()) PlayEvent(s->ZombieAttackStartSound, kSoundLimit, 1, 1.5f, 6);
}

void Player_Controller::Healsound() {
  if (SoundManager* s = Sounds()) PlayEvent(s->HealSound, kSoundLimit, 0.2f, 1.5f, 5);
}

void Player_Controller::Heal2sound() {
  if (SoundManager* s = Sounds()) PlayEvent(s->Heal2Sound, kSoundLimit, 0.2f, 1.5f, 5);
}

void Player_Controller::Laddersound() {
  if (SoundManager* s = Sounds()) PlayEvent(s->LadderUpSound, kSoundLimit, 0.3f, 1, 15);
}
