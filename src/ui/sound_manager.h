#pragma once
// Music and sound effects.
//
// SoundManager holds every effect clip, plays non-positional effects once on a pool of audio
// sources of its own object (the pool only grows), switches the track of the hub's music
// source and keeps the two saved volumes, "Music" and "Sound".
#include <array>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"

namespace widgets {
class Slider;
}

class SoundManager : public engine::Component {
 public:
  using Clip = audio::ClipRef;

  // The effect clips, set by the scene (see LoadClips).
  Clip Button;
  Clip PlayButton;
  Clip LRSound;
  Clip ChatSound;
  Clip AlertSound;
  Clip Alert2Sound;
  Clip CountSound;
  Clip CharPickSound;
  Clip DecoPickSound;
  Clip UpgradeSound;
  Clip UpgradeFailSound;
  Clip UpgradeSucessSound;
  Clip HumanFootSound;
  Clip ZombieFootSound;
  Clip HumanJumpSound;
  Clip ZombieJumpSound;
  Clip ZombieAttackStartSound;
  Clip ZombieAttackSound;
  Clip LadderUpSound;
  Clip HealSound;
  Clip Heal2Sound;
  Clip HealEndSound;
  Clip ItemuseSound;
  Clip HitSound;
  Clip PickupSound;
  Clip Zombie_Item_Camera;
  // The music source plays track 0, the last-minute track.
  bool Game0Musicon = false;

  static constexpr float kDefaultMusicVolume = 0.33f;
  static constexpr float kDefaultSoundVolume = 1.0f;

  // One clip field and the resource it is loaded from ("Sound/" + field name).
  struct ClipSlot {
    const char* name;
    Clip SoundManager::*field;
  };
  static const std::array<ClipSlot, 26>& ClipSlots();
  // Loads every clip field from its resource; the scene builder calls it.
  void LoadClips();

  // On the given source: play-on-start off, the clip, the volume, start playing.
  void PlaySource(audio::Source& source, const Clip& clip, float volume);
  // Plays a clip once on the first idle source of the pool, adding a source when all are busy.
  void PlayAudio(const Clip& clip, float v);
  void PlayAudio(const Clip& clip);
  // Scene button handlers: the button, play-button and left/right sounds at volume 1.
  void ButtonSound();
  void GameJoinSound();
  void LRButtonSound();

  // m "X" stops the music. Otherwise plays "Music/" + m + " " + musicnum from its start at the
  // saved music volume x vol; Game0Musicon tells whether track 0 is on.
  void setMusic(const std::string& m, int musicnum, float vol);
  void stopMusic();
  // Slider handlers. Music: the raw value, saved and written out at once. Sound: the listener
  // volume, saved without a write.
  void setMusicVolume(float m);
  void setSoundVolume(float f);

  // Applies the saved volumes to the music source and the listener.
  void Start() override;
  const engine::MethodTable& Methods() const override;

 private:
  audio::Source* MusicSource() const;
};

// The options window part that shows the saved volumes on its sliders whenever it is shown.
class VolumeSet : public engine::Component {
 public:
  engine::Ref<widgets::Slider> Sound;
  engine::Ref<widgets::Slider> Music;
  engine::Ref<widgets::Slider> Size;  // not used by the code

  void OnEnable() override;
};

// The saved volumes, with their defaults.
float SavedMusicVolume();
float SavedSoundVolume();
