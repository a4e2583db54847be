#pragma once
// The lobby shop: gold buys a random character or random decorations for the selected slot
// of either side, or a riskier grade for the selected zombie slot. Every purchase is
// confirmed in a two-button dialog, rechecked at the confirm (so that two dialogs opened by
// a double tap cannot spend twice), saved with the slot it bought, and shown with a sound,
// an effect and a rebuilt lobby model.
//
// The shop keeps no state of its own: the gold and the slots live in the profile, the state
// of a running upgrade in InfoManager's upgradeactive, upgradezomibe and upgradeslot.
#include "platform/engine.h"

class InfoManager;

class ShopManager : public engine::Component {
 public:
  static constexpr int kCharacterPrice = 200;
  static constexpr int kDecorationPrice = 200;
  static constexpr int kUpgradePrice = 80;
  static constexpr int kHighestGrade = 8;  // upgrades are refused from here on
  // Survivor characters whose models take no decoration.
  static constexpr int kUndecoratedFirst = 27;
  static constexpr int kUndecoratedLast = 31;
  static constexpr double kUpgradeSeconds = 1.5;
  // Where the decoration reveal pop-up sits under the window panel.
  static constexpr engine::Vec3 kRevealPosition{-200, 0, -10};
  static constexpr const char* kRevealResource = "UI/DecoPick";

  // Percent chance that an upgrade from `grade` succeeds: 60 - 3 * grade.
  static int UpgradeChance(int grade) { return 60 - 3 * grade; }

  // Button handlers of the shop page.
  void pickhumanChar() { pickCharacter(false); }
  void pickzombieChar() { pickCharacter(true); }
  void pickDecoHuman();
  void pickDecoZombie() { pickDecoration(true); }
  void UpgradeZombie() { Upgrade(true); }
  // Offered by no button: survivors have no grade, so it only spends the upgrade's gold.
  void UpgradeHuman() { Upgrade(false); }

  // The refusals of a character draw, then its confirmation dialog running pickChar.
  void pickCharacter(bool zombie);
  // Spends the price and gives the side's saved selected slot a new random character
  // without decorations at grade 0.
  void pickChar(bool zombie);
  // The refusals of a decoration draw, then its confirmation dialog running pickDeco.
  void pickDecoration(bool zombie);
  // Spends the price and gives the saved selected slot a random decoration, and one time in
  // five a second one of another attach point; shows them flying onto the lobby model.
  void pickDeco(bool zombie);
  // The refusals of an upgrade, then its confirmation dialog running Upgrade2.
  void Upgrade(bool zombie);
  // Starts an upgrade of the selected zombie slot; its result follows in kUpgradeSeconds.
  // Does nothing while one is under way.
  void Upgrade2(bool zombie);
  // The upgrade's result: spends the price, then raises the slot's grade or, on failure,
  // empties the slot (slot 1 falls back to character 1).
  void Upgrade3();

  const engine::MethodTable& Methods() const override;

 private:
  InfoManager* Profile() const;
  int SavedSlot(bool zombie) const;
  // The one-button refusal for a purchase of `price`; true when the gold is short.
  bool RefuseShortGold(int price, int w) const;
  // The refusals shared by the upgrade's dialog and its confirm; true when refused.
  bool RefuseUpgrade(bool zombie) const;
  bool RefuseDecoration(bool zombie) const;
  void WriteSlot(int slot, bool zombie, int character, int deco, int decoB, int grade) const;
  // Decorations d1 and d2 sit on different attach points (false when either is missing).
  bool DifferentAttachPoints(int d1, int d2) const;
  void ShowDecorations(int slot, bool zombie, int d1, int d2) const;
};

// The confirm actions of the shop's dialogs: each holds the shop and the side and makes the
// one purchase.
struct PickCharacterConfirm {
  engine::Ref<ShopManager> shop;
  bool zombie = false;
  void operator()() const {
    if (shop) shop->pickChar(zombie);
  }
};
struct PickDecorationConfirm {
  engine::Ref<ShopManager> shop;
  bool zombie = false;
  void operator()() const {
    if (shop) shop->pickDeco(zombie);
  }
};
struct UpgradeConfirm {
  engine::Ref<ShopManager> shop;
  bool zombie = false;
  void operator()() const {
    if (shop) shop->Upgrade2(zombie);
  }
};
