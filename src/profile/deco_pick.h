#pragma once
// The decoration reveal: a pop-up (resource "UI/DecoPick") shows the one or two decorations
// just bought, large, then hands each to the lobby model's attach point, where it flies
// onto its place and vanishes, leaving the decoration the model itself wears.
#include "looks/deco.h"
#include "platform/engine.h"

class DecoLoader;

// On the root of the reveal pop-up.
class DecoPick : public engine::Component {
 public:
  static constexpr float kShownScale = 350;
  static constexpr double kHandOverSeconds = 0.15;  // shown, then handed to the model
  static constexpr double kLifeSeconds = 1.25;      // after the hand-over

  engine::Ref<engine::GameObject> go;  // the first decoration shown
  engine::Ref<Deco> deco;
  engine::Ref<DecoLoader> skin;         // the lobby model the decorations fly to
  engine::Ref<engine::GameObject> go2;  // the second decoration shown, or none
  engine::Ref<Deco> deco2;

  // Shows decoration `decos` in the middle; hands it to `skin2` shortly after.
  void setDeco(int decos, DecoLoader* skin2);
  // Shows a second decoration below the first (which moves up); hands it over shortly after.
  void setDeco2(int decos, DecoLoader* skin2);
  // Delayed steps: hand the first or second decoration to the model; destroy the pop-up.
  void setting();
  void setting2();
  void Des();

  const engine::MethodTable& Methods() const override;

 private:
  // Creates the decoration on the pop-up at `position`; null (logged) when it is missing.
  engine::GameObject* Show(int decos, engine::Vec3 position);
  void HandOver(engine::GameObject* shown, Deco* pose);
};

// On a shown decoration handed to the model: after a pause it moves, scales and turns
// towards its Deco pose on the attach point, then vanishes.
class UIDecoPos : public engine::Component {
 public:
  static constexpr double kPauseSeconds = 1;
  static constexpr double kLingerSeconds = 0.5;

  engine::Ref<Deco> deco;

  void Start() override;
  engine::Routine DecoPosRoutine();
};

// Registers the reveal pop-up "UI/DecoPick": a bare root holding a DecoPick (the shown
// decorations are its only content).
void RegisterDecoPickResource(engine::World& world);
