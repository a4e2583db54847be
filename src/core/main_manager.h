#pragma once
// The hub: the one object through which every part reaches every manager, the object
// containers and the effect pools. Each world of the game has its own hub.
#include "core/camera_view.h"
#include "core/connection.h"
#include "core/hub_slot.h"
#include "core/local_controls.h"
#include "core/player_identity.h"
#include "core/round_state.h"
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
  template <class Field>
  static auto Get(Field MainManager::*field) -> decltype((MM()->*field).Get()) {
    MainManager* hub = MM();
    return hub ? (hub->*field).Get() : nullptr;
  }
  // An interface offered by a manager of the current world's hub, for the areas below it:
  //   if (LocalControls* controls = MainManager::Offered<LocalControls>(&MainManager::Controll)) ...
  template <class Offer, class T, class... Offers>
  static Offer* Offered(HubSlot<T, Offers...> MainManager::*field) {
    MainManager* hub = MM();
    return hub ? (hub->*field).template Offered<Offer>() : nullptr;
  }

  // Managers, bound by the scene 1 builder. Those in a HubSlot offer the areas below their own
  // the narrow interfaces of core/ named with them (see docs/architecture.md).
  HubSlot<GameManager, RoundState> Game;
  engine::Ref<ADManager> AD;
  HubSlot<CameraControll, CameraView> Camera;
  HubSlot<ControllManager, LocalControls> Controll;
  engine::Ref<LangManager> Lang;
  engine::Ref<CharacterManager> Char;
  engine::Ref<UIManager> UI;
  HubSlot<InfoManager, PlayerIdentity> Info;
  engine::Ref<MapManager> Map;
  HubSlot<ServerManager, Connection> Server;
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
