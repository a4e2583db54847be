/*
 * Plays effects through a pool of audio sources on this object and music through the single source
 * held by MainManager. LoadClips has to run before an effect can be heard with its clip, as it
 * fills the clip fields from the slot table. The volumes live in the preferences: Start applies
 * them, the setters change both the preference and the live value, and VolumeSet shows them on its
 * controls.
 */
#include "ui/sound_manager.h"

#include "core/main_manager.h"
#include "platform/prefs.h"
#include "platform/widgets.h"

namespace {
constexpr const char* kMusicKey = "Music";
constexpr const char* kSoundKey = "Sound";
// Passed to setMusic in place of a track name, this stops the music.
constexpr const char* kSilence = "X";
}  // namespace

// The default counts only while nothing is saved. Start, setMusic and VolumeSet share this reader,
// so playback and the displayed value begin from the same number.
float SavedMusicVolume() { return prefs::Current().GetFloat(kMusicKey, SoundManager::kDefaultMusicVolume); }
float SavedSoundVolume() { return prefs::Current().GetFloat(kSoundKey, SoundManager::kDefaultSoundVolume); }

// Pairs a clip's resource name with the member that holds it, so LoadClips can fill them all in
// one loop. The size 26 must match the list: an extra entry does not compile, and a missing one
// leaves a last slot that points to no member.
const std::array<SoundManager::ClipSlot, 26>& SoundManager::ClipSlots() {
  static const std::array<ClipSlot, 26> slots = {{
      {"Button", &SoundManager::Button},
      {"PlayButton", &SoundManager::PlayButton},
      {"LRSound", &SoundManager::LRSound},
      {"ChatSound", &SoundManager::ChatSound},
      {"AlertSound", &SoundManager::AlertSound},
      {"Alert2Sound", &SoundManager::Alert2Sound},
      {"CountSound", &SoundManager::CountSound},
      {"CharPickSound", &SoundManager::CharPickSound},
      {"DecoPickSound", &SoundManager::DecoPickSound},
      {"UpgradeSound", &SoundManager::UpgradeSound},
      {"UpgradeFailSound", &SoundManager::UpgradeFailSound},
      {"UpgradeSucessSound", &SoundManager::UpgradeSucessSound},
      {"HumanFootSound", &SoundManager::HumanFootSound},
      {"ZombieFootSound", &SoundManager::ZombieFootSound},
      {"HumanJumpSound", &SoundManager::HumanJumpSound},
      {"ZombieJumpSound", &SoundManager::ZombieJumpSound},
      {"ZombieAttackStartSound", &SoundManager::ZombieAttackStartSound},
      {"ZombieAttackSound", &SoundManager::ZombieAttackSound},
      {"LadderUpSound", &SoundManager::LadderUpSound},
      {"HealSound", &SoundManager::HealSound},
      {"Heal2Sound", &SoundManager::Heal2Sound},
      {"HealEndSound", &SoundManager::HealEndSound},
      {"ItemuseSound", &SoundManager::ItemuseSound},
      {"HitSound", &SoundManager::HitSound},
      {"PickupSound", &SoundManager::PickupSound},
      {"Zombie_Item_Camera", &SoundManager::Zombie_Item_Camera},
  }};
  return slots;
}

void SoundManager::LoadClips() {
  audio::Mixer& mixer = audio::MixerOf(world());
  // The slot "HitSound" loads "Sound/HitSound" into the HitSound field.
  for (const ClipSlot& slot : ClipSlots()) this->*slot.field = mixer.LoadClip(std::string("Sound/") + slot.name);
}

// Sets clip and volume anew on each play, because a pooled source still carries those of its
// previous sound.
void SoundManager::PlaySource(audio::Source& source, const Clip& clip, float volume) {
  source.playOnStart = false;
  source.clip = clip;
  source.volume = volume;
  source.Play();
}

void SoundManager::PlayAudio(const Clip& clip, float v) {
  for (const auto& component : gameObject().Components()) {
    auto* source = dynamic_cast<audio::Source*>(component.get());
    // Only an idle source is taken, so a new sound never cuts off one that is still playing. With
    // three sources and the first two busy, the third plays.
    if (source && !source->IsPlaying()) {
      PlaySource(*source, clip, v);
      return;
    }
  }
  // Every source is busy: the pool grows by one, for good.
  auto& added = gameObject().AddComponent<audio::Source>();
  added.playOnStart = false;
  PlaySource(added, clip, v);
}

void SoundManager::PlayAudio(const Clip& clip) { PlayAudio(clip, 1); }

void SoundManager::ButtonSound() { PlayAudio(Button, 1); }
void SoundManager::GameJoinSound() { PlayAudio(PlayButton, 1); }
void SoundManager::LRButtonSound() { PlayAudio(LRSound, 1); }

audio::Source* SoundManager::MusicSource() const { return MainManager::Get(&MainManager::Music); }

// Builds the track path from name and number: "Loby" and 3 give "Music/Loby 3". The vol factor
// scales the saved volume for this track and is not stored, so 0.8 saved with vol 0.5 plays at
// 0.4.
void SoundManager::setMusic(const std::string& m, int musicnum, float vol) {
  audio::Source* music = MusicSource();
  // Returns before Game0Musicon is touched, so stopping this way leaves the flag as the last track
  // set it.
  if (m == kSilence) {
    if (music) music->Stop();
    return;
  }
  // Set before the source check, so the flag follows the requested track even when there is no
  // music source.
  Game0Musicon = musicnum == 0;
  if (!music) return;
  // A missing track leaves the source without a clip: silent until the next switch.
  music->clip = audio::MixerOf(world()).LoadClip(engine::Concat("Music/", m, " ", musicnum));
  music->volume = SavedMusicVolume() * vol;
  music->Play();
}

void SoundManager::stopMusic() {
  if (audio::Source* music = MusicSource()) music->Stop();
}

void SoundManager::setMusicVolume(float m) {
  if (audio::Source* music = MusicSource()) music->volume = m;
  // Stored even without a music source, so the next setMusic or Start picks the value up.
  prefs::Store& store = prefs::Current();
  store.SetFloat(kMusicKey, m);
  store.Save();
}

void SoundManager::setSoundVolume(float f) {
  // Effects change through the listener, not source by source, so the volumes given to PlayAudio
  // stay as they are.
  audio::MixerOf(world()).SetListenerVolume(f);
  prefs::Current().SetFloat(kSoundKey, f);
}

void SoundManager::Start() {
  if (audio::Source* music = MusicSource()) music->volume = SavedMusicVolume();
  audio::MixerOf(world()).SetListenerVolume(SavedSoundVolume());
}

const engine::MethodTable& SoundManager::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<SoundManager>()
                                               .Add("ButtonSound", &SoundManager::ButtonSound)
                                               .Add("GameJoinSound", &SoundManager::GameJoinSound)
                                               .Add("LRButtonSound", &SoundManager::LRButtonSound)
                                               .Add("setMusic", &SoundManager::setMusic)
                                               .Add("stopMusic", &SoundManager::stopMusic)
                                               .Add("setMusicVolume", &SoundManager::setMusicVolume)
                                               .Add("setSoundVolume", &SoundManager::setSoundVolume);
  return table;
}

// Reads the saved values at each enable instead of the live source, whose volume may include
// setMusic's factor: 0.8 saved and 0.4 playing still shows 0.8. Either control may be absent.
void VolumeSet::OnEnable() {
  if (auto* sound = Sound.Get()) sound->SetValue(SavedSoundVolume());
  if (auto* music = Music.Get()) music->SetValue(SavedMusicVolume());
}
