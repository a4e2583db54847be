#pragma once
// The tuning constants of the game.
#include <cstdint>
#include <string>

struct StaticManager {
  // The networking service's application identifier: a setting, read once at start-up from
  // HORDE_SERVER_KEY or the settings file (see core/settings.h).
  static std::string ServerKey();
  // The form of an application identifier: five groups of 8, 4, 4, 4 and 12 lower-case
  // hexadecimal digits joined by hyphens.
  static bool IsServerKeyForm(const std::string& key);

  static constexpr uint8_t MaxRoomUser = 20;
  static constexpr int Map_Count0 = 51;  // stage type 0: pieces 1 to 50
  static constexpr int Map_Count1 = 14;
  static constexpr int Map_Count2 = 16;
  static constexpr int Map_Count3 = 14;
  static constexpr int Map_Horizontal_Count = 2;
  static constexpr int Map_Vertical_Count = 5;
  static constexpr int MapTypeCount = 1;
  static constexpr int LobyMusicCount = 5;
  static constexpr int GameMusicCount = 4;
  static constexpr int GameTime = 206;  // the clock shows it minus 6: play lasts 200 s
  static constexpr float Game_Wait_Time = 11.0f;
  static constexpr float Game_Ready_Time = 11.0f;
  static constexpr int RestartWaitTime = 5;
  static constexpr int HumanSkinCount = 449;
  static constexpr int ZombieSkinCount = 156;
  static constexpr int DecoCount = 493;
  static constexpr float Zombie_Jump_Rest_Time = 3.5f;
  static constexpr float Human_Jump_Rest_Time = 1.7f;
  static constexpr float Zombie_Camera_farz = 9.5f;
  static constexpr float Zombie_Camera_fary = 2.6f;
  static constexpr float Human_Camera_farz = 7.1f;
  static constexpr float Human_Camera_fary = 2.1f;
  static constexpr float HealTime = 2.75f;
  static constexpr float Heal2Time = 3.5f;
  static constexpr int MapItemCount = 5;
  static constexpr int InjuredHP = 15;
};
