#pragma once
// The local actions' sounds: a clip of the hub's SoundManager, played once.
#include "core/main_manager.h"
#include "ui/sound_manager.h"

namespace controls {

inline void PlayActionSound(SoundManager::Clip SoundManager::*clip) {
  if (SoundManager* sound = MainManager::Get(&MainManager::Sound)) sound->PlayAudio(sound->*clip);
}

}  // namespace controls
