#pragma once
// The avatar of a player or bot: the central component of "Player/Player" (survivor) and
// "Player/Zombie", one per player and bot on every client. Created through the network with
// nine creation values, in order: is zombie (bool), is bot (bool), name (string), skin (int),
// decoration (int), second decoration (int), grade (int), level (int), secret mode (bool).
// The values come from another player's client, so each is held to its range when read.
//
// Exactly one client owns an avatar (the player's, or the room's master for a bot); that client
// moves it, checks its ground and decides its death. The others follow its state stream.
#include <string>

#include "core/avatar_contact.h"
#include "core/avatar_motion.h"
#include "core/player_team.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/network.h"
#include "platform/physics.h"

class DecoLoader;
class NameText3D;
class Player_HP;
class Player_LandChecker;
class Player_Position;
class Player_Zombie;
class SkinLoader;

// The nine creation values, each held to its range.
struct AvatarCreation {
  static constexpr int kMaxGrade = 8;
  static constexpr int kMaxLevel = 100000;
  static constexpr size_t kMaxNameChars = 20;  // code points; nicknames have at most 14 units

  bool zombie = false;
  bool bot = false;
  std::string name;  // at most kMaxNameChars characters, markup as typed
  int skin = 1;
  int deco = 0;
  int decoB = 0;
  int grade = 0;
  int level = 1;
  bool secret = false;

  // "bot" counts only on room-owned objects (only the master can make those), "secret" only
  // for survivors.
  static AvatarCreation Read(const network::CreationData& data, bool roomOwned);
};

class Player_Controller : public engine::Component, public AvatarContact {
 public:
  static constexpr const char* kHumanPath = "Player/Player";
  static constexpr const char* kZombiePath = "Player/Zombie";
  static constexpr const char* kAddZombiePath = "Player/AddZombie";
  static constexpr const char* kAddAIPath = "Player/AddAI";
  static constexpr int kMaxGrade = AvatarCreation::kMaxGrade;
  static constexpr int kMaxLevel = AvatarCreation::kMaxLevel;
  static constexpr float kZombieScale = 1.05f;
  static constexpr float kHumanScale = 0.85f;
  static constexpr double kSetNameDelay = 0.5;
  static constexpr double kDecoLoadDelay = 1;
  static constexpr double kCheckRate = 0.35;
  static constexpr double kCheckLandRate = 1;
  static constexpr float kFallDeathHeight = -10;
  static constexpr int kMaxChecksWithoutGround = 6;
  static constexpr double kDestroyAfterDeath = 3;

  bool Alive = true;
  std::string PlayerName;
  bool _mine = false;  // owned here (a bot: while this client is the master)
  bool AI = false;
  PlayerTeam _team = PlayerTeam::None;
  engine::Ref<Player_HP> HP;
  engine::Ref<engine::CapsuleCollider> CC;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::BoxCollider> MotionChecker;
  engine::Ref<Player_LandChecker> Land;
  engine::Ref<animation::Animator> ani;
  engine::Ref<NameText3D> NameText;
  engine::Ref<network::NetworkView> pv;
  AvatarMotion motionType = AvatarMotion::none;
  engine::Vec3 Velocity;
  engine::Ref<Player_Zombie> Zombie;
  engine::Ref<SkinLoader> skinLoader;
  engine::Ref<DecoLoader> decoLoader;
  engine::Ref<Player_Position> Position;
  int Grade = 0;
  int Kill = 0;
  engine::Ref<audio::Source> ZombieSound;
  engine::Ref<engine::GameObject> Zombiejewel;
  engine::Ref<engine::GameObject> GradeObject;
  int checkcount = 0;
  bool Secret = false;
  int deadcount = 0;

  // The creation values as read at creation.
  const AvatarCreation& Creation() const { return creation_; }

  void Awake() override;
  // The set-up: side, container, scale, add-ons, ownership flags, alerts and timers.
  void Start() override;

  // The name tag's text: "Lv.<level>" and the name on a second line.
  void setName();
  // Shows or hides the tag by the viewer's side (b) and the end of the round (end).
  void setNameView(bool b, bool end);
  // The decorations, chosen from the local side at this moment.
  void DecoLoad();
  // Every 0.35 s on every client: ownership, falls, a stuck bot, the zombie sound, the badge.
  void Check1();
  // Every second on whichever client owns the avatar now: seven checks in a row without
  // ground kill it.
  void CheckLand();

  // ---- health, death and kill credit (player_damage.cpp, player_death.cpp, player_kill.cpp)
  // "Deal", sent to all by a grabbing zombie's owner on the victim. Counted only from the
  // owner of a living zombie avatar named by id, during play; the bonus comes from this
  // client's copy of that zombie's grade, whatever the call carries.
  void Deal(const std::string& name, int id, int addpow, const engine::CallInfo& info);
  // A fire area's burn, called directly on a zombie owned here; name and id are the thrower's.
  void DealFire(const std::string& name, int id);
  // The avatar's death, decided on its owner (killid -9: no killer): it leaves the living
  // for L_PlayerGC at once, every client is told, the local player becomes a spectator and
  // the avatar is destroyed through the network 3 s later.
  void Dead(const std::string& killname, int killid);
  // Every second from 1 s after the death; the third call destroys the avatar.
  void DeadRepeating();
  // Remote calls the avatar's owner sends to all: o = [killer name, killer id].
  void DeadRPC(const engine::ValueList& o, const engine::CallInfo& info);
  void KillAlert(int kill, const engine::CallInfo& info);
  void SpeedUpEffect(const engine::CallInfo& info);

  // Remote calls, sent by the avatar's owner to all.
  void Emoticon(int em, const engine::CallInfo& info);
  void throw_smoke(const engine::ValueList& o, const engine::CallInfo& info);
  void throw_fire(const engine::ValueList& o, const engine::CallInfo& info);

  // Plays a clip on the avatar's first idle source, adding one when all are playing.
  void PlayAudio(const audio::ClipRef& ac, float v, float min, float max, bool linier);
  static void PlaySource(audio::Source& ads, const audio::ClipRef& ac, float volume);

  // Sound events of the animation clips.
  void Foot();
  void Jumpsound();
  void Attacksound();
  void Attackstartsound();
  void Healsound();
  void Heal2sound();
  void Laddersound();

  // AvatarContact, for the items and effects that touch the avatar.
  PlayerTeam ContactSide() const override { return _team; }
  bool OwnedHere() const override { return _mine; }
  bool IsBot() const override { return AI; }
  bool IsAlive() const override { return Alive; }
  engine::GameObject& AvatarObject() const override { return gameObject(); }
  void Burn(const std::string& name, int id) override { DealFire(name, id); }
  void AnnounceSpeedUp() override {
    if (pv) pv->Rpc("SpeedUpEffect", network::Target::All);
  }

  const engine::MethodTable& Methods() const override;

 private:
  bool LocalPlayers() const;  // the local player's own avatar: owned here and not a bot
  void LoadSkin();
  void SetUpZombie();
  void SetUpSurvivor();
  void AnnounceSide(PlayerTeam side, const char* infoKey, const char* teamKey, int controls);
  void SetUpBot();
  void SetUpOwned();
  void SetUpRemote();
  void ShowGradeBadge();
  void SpawnBottle(const char* resource, const engine::ValueList& o, const engine::CallInfo& info, bool fire);
  bool SentByOwner(const engine::CallInfo& info, const char* call) const;
  Player_Controller* Attacker(int id, const engine::CallInfo& info) const;
  void TakeGrab(const Player_Controller& attacker);
  void ShowDeathLines(const std::string& killname, int killid);
  void PlayEvent(const audio::ClipRef& clip, float limit, float volume, float min, float max);

  AvatarCreation creation_;
  bool deathShown_ = false;        // "DeadRPC" has been taken
  double lastThrowTime = -1e9;     // when this client last made a bottle of this avatar
  double lastEmoticonTime = -1e9;  // when this client last showed an emoticon of this avatar
};
