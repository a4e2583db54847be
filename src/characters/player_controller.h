#pragma once
// The avatar of a player or bot, as far as the round needs it: the nine creation values,
// its side and its place among the living (L_Human or L_Zombie). Created through the network
// from "Player/Player" (survivor) or "Player/Zombie"; the avatars' bodies, controls and bots'
// steering build on it. Creation data, in order: is zombie (bool), is bot (bool), name
// (string), skin (int), decoration (int), second decoration (int), grade (int), level (int),
// secret mode (bool).
#include <string>

#include "match/game_manager.h"
#include "platform/engine.h"
#include "platform/network.h"

class Player_Controller : public engine::Component {
 public:
  static constexpr const char* kHumanPath = "Player/Player";
  static constexpr const char* kZombiePath = "Player/Zombie";
  static constexpr int kMaxGrade = 8;
  static constexpr int kMaxLevel = 100000;

  engine::Ref<network::NetworkView> pv;
  bool Alive = true;
  std::string PlayerName;  // markup escaped: other players choose it
  bool _mine = false;      // owned here (a bot: while this client is the master)
  bool AI = false;
  PlayerTeam _team = PlayerTeam::None;
  int Skin = 1;
  int Deco = 0;
  int DecoB = 0;
  int Grade = 0;
  int Level = 1;
  bool Secret = false;
  bool NameShown = true;  // the name tag, as setNameView last left it

  // Reads the creation values, every number held to its range.
  void Awake() override;
  // Joins L_Human or L_Zombie and, for the local player's own avatar, sets
  // GameManager.GameTeam.
  void Start() override;
  // The tag by the viewer's side; a secret survivor's tag shows only at the end of a round.
  void setNameView(bool b, bool end);
};

// Registers "Player/Player" and "Player/Zombie".
void RegisterAvatarResources(engine::World& world);
