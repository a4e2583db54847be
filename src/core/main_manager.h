#pragma once
// The hub: the one object through which every part reaches every manager, the object
// containers and the effect pools. Each world of the game has its own hub.
#include "platform/engine.h"

class GameManager;
class ADManager;
class CameraControll;
class ControllManager;
class LangManager;
class CharacterManager;
class UIManager;
class InfoManager;
class MapManager;
class ServerManager;
class ItemManager;
class SoundManager;
namespace audio {
class Source;
}

class MainManager : public engine::Component {
 public:
  // The hub of the current world; null outside scene 1.
  static MainManager* MM();
  // One field of the current world's hub: null outside scene 1 or while the field is unbound.
  //   if (SoundManager* sound = MainManager::Get(&MainManager::Sound)) ...
  template <class T>
  static T* Get(engine::Ref<T> MainManager::*field) {
    MainManager* hub = MM();
    return hub ? (hub->*field).Get() : nullptr;
  }

  // Managers, bound by the scene 1 builder.
  engine::Ref<GameManager> Game;
  engine::Ref<ADManager> AD;
  engine::Ref<CameraControll> Camera;
  engine::Ref<ControllManager> Controll;
  engine::Ref<LangManager> Lang;
  engine::Ref<CharacterManager> Char;
  engine::Ref<UIManager> UI;
  engine::Ref<InfoManager> Info;
  engine::Ref<MapManager> Map;
  engine::Ref<ServerManager> Server;
  engine::Ref<ItemManager> Item;
  engine::Ref<SoundManager> Sound;
  engine::Ref<audio::Source> Music;

  // Containers: membership is parenthood, and a container's child count is the only count.
  engine::Ref<engine::GameObject> L_JoinPlayer;
  engine::Ref<engine::GameObject> L_Human;
  engine::Ref<engine::GameObject> L_Zombie;
  engine::Ref<engine::GameObject> L_PlayerGC;
  engine::Ref<engine::GameObject> L_Effect;
  engine::Ref<engine::GameObject> L_Item;
  engine::Ref<engine::GameObject> L_ZombieItem;
  engine::Ref<engine::GameObject> L_ActiveItem;

  // Pools of parked, switched-off effects and pop-ups.
  engine::Ref<engine::GameObject> GC_Item;
  engine::Ref<engine::GameObject> GC_HitEff;
  engine::Ref<engine::GameObject> GC_UIReward;
  engine::Ref<engine::GameObject> GC_Emo;

  void Awake() override;
};
