#pragma once
// The local player's controls: the one component that turns the player's input into motion
// of the local avatar (the stick, the jump buttons of both sides, ladders, sitting and
// falling), and the stick's camera pan while the player has no avatar. Every push is a
// velocity change of the avatar's body, applied when the physics step advances, so the
// running speed is the balance of the per-step push and the per-step drag.
//
// The action half (taps on floor items, item use, heals, emoticons, the spectator button)
// uses the fields marked "actions" below.
#include "core/local_controls.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/widgets.h"

class Player_Controller;

class ControllManager : public engine::Component, public LocalControls {
 public:
  // The on-screen panels, as setJoystic takes them.
  enum JoysticType { kHumanPanel = 0, kZombiePanel = 1, kSpectorPanel = 2, kNoPanel = 3 };
  static constexpr float kEmoticonFillScale = 0.125f;  // the fill of 8 s of emoticon cooldown
  static constexpr float kItemFillScale = 0.333f;
  static constexpr double kJumpSeconds = 0.5;
  static constexpr double kUpJumpSeconds = 0.75;
  static constexpr double kZombieJump2Seconds = 0.12;
  static constexpr double kSitRearmSeconds = 1;
  static constexpr float kSpectatorPan = 0.25f;  // world units per physics step at full stick
  static constexpr int kZombieJumpCost = 8;
  static constexpr int kZombieUpJumpLeast = 5;  // an up-jump needs more health than this
  static constexpr int kFullPriceClock = 67;    // from this clock on, jumps cost health
  static constexpr float kLowHpAlertSeconds = 4;
  static constexpr float kLowHpRest = 1;

  // The local player's own avatar (its object); none in the lobby and while spectating.
  engine::Ref<engine::GameObject> PC;
  float FallChktime = 0;      // seconds neither on ground nor on a ladder
  float JumprestTime = 0;     // jump cooldown left
  bool inGameSpecter = true;  // without an avatar: the camera follows players by itself
  engine::Ref<engine::GameObject> HumanButtons;
  engine::Ref<engine::GameObject> ZombieButtons;
  engine::Ref<engine::GameObject> SpectorButtons;
  // The counter of an item use or heal; while its object is shown an action is running.
  engine::Ref<engine::GameObject> ActionCounter;
  engine::Ref<widgets::Sprite> ZombieJumpFill;
  engine::Ref<widgets::Sprite> ZombieUpJumpFill;
  engine::Ref<widgets::Sprite> HumanJumpFill;
  engine::Ref<widgets::Sprite> EmoticonFill;  // actions
  float EmoticonTime = 0;                     // actions: emoticon cooldown left
  float reItemtime = 0;                       // actions: item cooldown left
  float pickRange = 0;                        // actions: tap slop in pixels
  engine::LayerMask itemPickLayer = 0;        // actions: what the pick-up ray hits
  engine::Ref<engine::GameObject> Emoticon;   // actions: the emoticon panel
  float AddSpeed = 0;                         // survivor escape boost left
  float ZombieItemSpeed = 0;                  // zombie speed-up left
  bool _sitActive = true;                     // the sit button is armed
  engine::Vec3 tb;                            // actions: where the current touch began
  double lastEmoticonSent = -1e9;
  // The panels shown now (see JoysticType).
  int JoysticMode = kNoPanel;

  // The local avatar's controller, or null.
  Player_Controller* Avatar() const;
  // A heal runs: the action counter is shown.
  bool ActionRunning() const;

  // Switches multi-touch on (the stick and a button are held at once) and sets the tap slop.
  void Start() override;
  void FixedUpdate() override;
  // Called by the step with the stick value whenever it is off centre.
  void Move(float x, float y);
  // Keeps the animator's "MotionType" and the body's gravity in line with the motion.
  void GravityState();

  // Button handlers.
  void Jump();
  void UpJump();
  void Sit();
  // Delayed calls by name.
  void Jump2();
  void ZombieJump2();
  void SitActive();

  // Taps on floor items: only the last finger counts, and only a touch that ends within
  // pickRange of where it began.
  void Update() override;
  // Picks up the floor item under a screen point, when it lies within reach.
  void Hit(float x, float y, float z);
  // The slot buttons and what they share.
  void ItemUse1();
  void ItemUse2();
  void ItemReload();
  void ItemUse(int slot);
  // The emoticon panel: opens for 5 s at most every 8 s; each press sends its emoticon.
  void EmoticonOpen();
  void EmoDes();
  void sendEmo(int em);
  // The spectator's button: the camera follows players by itself again.
  void CameraFollow();

  // Timed heals (the item is spent at once; the health comes at the end of the count).
  void Heal(int itemslot);
  void Heal2(int itemslot);
  // Called by the action counter when its time is up: apply the heal and hide the counter.
  void HealEnd();
  void Heal2End();

  // Shows the panel of a side (see JoysticType) and resets what goes with a change of panel.
  void setJoystic(int type);

  // LocalControls, for the areas below the controls.
  engine::GameObject* LocalAvatar() const override { return PC.Get(); }
  void ForgetLocalAvatar() override { PC.Reset(); }
  void WatchAsSpectator() override { inGameSpecter = true; }
  void ShowJoystick(int controls) override { setJoystic(controls); }
  void BoostEscape(float boost) override { AddSpeed = boost; }
  void SpeedUpZombie(float seconds) override { ZombieItemSpeed = seconds; }
  void SetJumpRest(float seconds) override { JumprestTime = seconds; }
  void ResetFallCheck() override { FallChktime = 0; }

  const engine::MethodTable& Methods() const override;

 private:
  void CountDownCooldowns(float dt);
  void Drag(Player_Controller& pc, float dt);
  void Ground(Player_Controller& pc, float dt);
  void CountDownItemAndBoost(float dt);
  void PanSpectator(float x, float y);
  // The refusals every jump shares.
  bool CanJump(Player_Controller*& pc) const;
  // A zombie too weak to jump while jumps cost health: the alert and a short cooldown.
  bool RefuseLowHp(int least);
  float SideSign(const Player_Controller& pc) const;
  void Throw(Player_Controller& pc, const char* call, int slot);
  void StartHeal(int itemslot, bool strong);
  void EndHeal(bool strong);
  // A 2 s line on the second alert line.
  void Alert(const char* key);
};
