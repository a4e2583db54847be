#pragma once
// The local player's profile: gold, level and experience, the nickname, the character slots
// of both sides and the chat block list. Gold, level, experience, the name and the slots
// live in the encrypted store and are read from it on every request; the component holds
// only the name in use, the selected slots, the block list and request state. It keeps the
// lobby's gold, level and experience widgets up to date and animates the experience bar.
//
// Saved profile (encrypted store; slot keys end in the slot number, "ZombieGrade12"):
//   "Coin" int 0, "Level" int 1, "Exp" int 0 (points inside the current level), "Name"
//   string " " (one blank: no nickname yet), "HumanCharacter"/"ZombieCharacter" + slot
//   int (1 for slot 1, else 0 = empty), "HumanDeco"/"HumanDecoB"/"HumanGrade" and the
//   zombie counterparts + slot int 0, "Block" string "GM" (names joined by ':').
// The selected slots are plain settings: "SelectHumanSlot", "SelectZombieSlot" (int 1).
//
// Level lv is full at nextExp(lv) = lv * 20 + 50 points; there is no highest level.
#include <string>
#include <vector>

#include "core/player_identity.h"
#include "platform/engine.h"

class EncryptedPrefs;
namespace nickname {
enum class Answer;
}
namespace prefs {
class Store;
}

class InfoManager : public engine::Component, public PlayerIdentity {
 public:
  std::string PlayerName = " ";  // one blank: no nickname yet
  int MaxHumanSkinSlot = 20;
  int MaxZombieSkinSlot = 20;
  int CurruntHumanSkinSlot = 1;  // counted from 1
  int CurruntZombieSkinSlot = 1;
  std::vector<std::string> BlockList;  // names whose chat is blocked, oldest first
  bool upgradeactive = false;          // a grade upgrade waits for its result
  bool upgradezomibe = false;          // that upgrade's side, true for zombie
  int upgradeslot = 0;                 // that upgrade's zombie slot
  bool click = false;                  // a nickname request is under way

  // Schedules LoadInfo in 0.1 s and fills BlockList from the saved "Block".
  void Awake() override;
  // PlayerIdentity, for the interface below the profile.
  std::string Nickname() const override { return PlayerName; }

  const engine::MethodTable& Methods() const override;

  int getGold() const;
  // Gold becomes getGold() + adds (negative spends; no lower bound, spenders check first),
  // held to the int range; saves the store; both gold labels show the new value.
  void addGold(int adds);

  int getLevel() const;
  // Level becomes getLevel() + l; does not save.
  void addLevel(int l);
  int getExp() const;
  // Experience becomes e; does not save.
  void setExp(int e);
  // The points that fill level lv: lv * 20 + 50 (held to the int range).
  static int nextExp(int lv);
  // Adds experience: at most one level per call, points above the threshold are dropped;
  // restarts the experience-bar animation and saves the store.
  void addExp(int e);
  // The experience-bar animation over (points gained, points before, level before); it is
  // started and stopped by the name kExpBarRoutine and climbs one point per physics step.
  engine::Routine LoadLevelExpView(engine::ValueList o);
  static constexpr const char* kExpBarRoutine = "LoadLevelExpView";

  // "Block" becomes the block list; saves the store.
  void SaveBlockList();

  // PlayerName and the saved "Name" become s; saves the store.
  void setName(const std::string& s);

  int getSlotChar(int slot, bool zombie) const;
  int getSlotDeco(int slot, bool zombie) const;
  int getSlotDecoB(int slot, bool zombie) const;
  int getSlotGrade(int slot, bool zombie) const;

  // Selects the saved slots of both sides on the lobby models.
  void SelectSlotChange();
  // Loads the profile into the lobby: repairs a saved name holding "[" or "]", shows gold,
  // level and experience, schedules SelectSlotChange in 0.2 s and opens the first-nickname
  // window when there is no name.
  void LoadInfo();

  // s cut at every ':'; empty pieces stay ("" gives one empty piece).
  static std::vector<std::string> getSplit(const std::string& s);

  // Nicknames (registered with the nickname registry, see profile/nickname_registry.h).
  static constexpr int kNickChangeCost = 2000;
  static constexpr int kNickDialogWidth = 600;
  static constexpr int kNickDialogHeight = 250;
  // The first-nickname window's submit handler: checks the name locally, then asks the
  // registry. A check that cannot reach the registry lets the player in unregistered.
  void Nick(const std::string& s);
  // The nickname-change window's submit handler: online and in a room only, for
  // kNickChangeCost gold, charged once the registry has taken the name.
  void Nickchange(const std::string& s);
  // The routine of both flows (started by the name "NickMake" or "NickChange"): checks the
  // name, registers it, and only then lets the flow take it into the profile; a registration
  // that finds the name just taken counts as taken.
  engine::Routine NickRegister(std::string n, bool change);

 private:
  EncryptedPrefs& Prefs() const;
  prefs::Store& PlainStore() const;
  // Saves the store; a save that reached the disk logs the gold, level and experience it holds.
  void SaveProgress();
  static std::string SlotKey(const char* humanWord, const char* zombieWord, int slot, bool zombie);

  // The lobby widgets, all through the hub's UIManager; each does nothing while the
  // interface is absent (tests, headless tools).
  void ShowGold(int gold) const;
  // The two flows' endings, once the registry has answered.
  void NickMade(const std::string& n, nickname::Answer answer);
  void NickChanged(const std::string& n, nickname::Answer answer);
  void ShowLevelExp(float fill, long long level) const;
  void OpenFirstNicknameWindow() const;
  // The nickname flows' interface: a one-button dialog; a request under way (`click`) with
  // the busy overlay and its label.
  void NickDialog(const std::string& text) const;
  void SetNickBusy(bool on);
};
