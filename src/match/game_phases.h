#pragma once
// The round's phases, each a room-owned network object under GameManager's scene object:
// "Public/GameWait", "Public/GameReady", "Public/GameStart" and "Public/GameEnd". Their
// creation steps run on every client (a late joiner too, with the stored creation data); the
// wait and ready phases count down in the physics step from the network time they carry and
// hand over on the master. Creation data (network seconds are the time truncated to an int):
//   wait, ready: [int creation time]
//   play:        [int creation time, int users, int zombies, int survivors]
//   end:         [int EndType, int users at the start of play, float HZratio, float ZHratio]
// A phase object that is not room-owned is refused: the end phase carries what every
// client pays itself from.
#include "platform/engine.h"
#include "platform/network.h"

// A phase that counts its time down in the physics step and then hands over on the master.
class CountingPhase : public engine::Component {
 public:
  explicit CountingPhase(float initialWait) : waitTime(initialWait) {}
  engine::Ref<network::NetworkView> pv;
  float waitTime;    // seconds of waiting left
  bool wait = true;  // true until this phase has handed over

 protected:
  // Counts one step down; true when the time is up on the master and the phase hands over
  // now. A phase that has handed over leaves every client instead.
  bool HandOverDue();
};

// The wait before the draw: 11 s online, 3 s offline.
class GameWait : public CountingPhase {
 public:
  GameWait() : CountingPhase(10) {}
  void Awake() override;
  void FixedUpdate() override;
};

// The ready phase between the draw and play: 11 s.
class GameReady : public CountingPhase {
 public:
  GameReady() : CountingPhase(30) {}
  void Awake() override;
  void FixedUpdate() override;
};

// The play phase; the master's tick ends it.
class GameStart : public engine::Component {
 public:
  engine::Ref<network::NetworkView> pv;
  int Start_Human_Count = 0;
  int Start_Zombie_Count = 0;
  int Start_User_Count = 0;
  float HZratio = 3;     // the zombies' reward factor
  float ZHratio = 0.3f;  // the survivors' reward factor

  void Awake() override;
  // The clock from the network time; called by name 1 s after creation.
  void gameTimeSet();
  const engine::MethodTable& Methods() const override;
};

// The end screen: shows the result and pays this client's rewards.
class GameEnd : public engine::Component {
 public:
  engine::Ref<network::NetworkView> pv;

  void Awake() override;
  void gameEnd(int type);
  // A side's win reward from the end data.
  int getRewardCoin(bool zombie);
  int getRewardExp(bool zombie);

 private:
  int Users() const;
  float Ratio(bool zombie) const;
  void SurvivorBonus();
};

// Registers the four phase resources.
void RegisterPhaseResources(engine::World& world);
