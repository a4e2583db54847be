#pragma once
// The side-view camera and the spectator view. The component sits on the game camera's
// object: with the local avatar it follows it from in front of the stage with a small
// look-ahead; without one it watches other players by itself (automatic spectator) or stays
// where the stick pans it (free spectator). Twice a second it moves the listening point.
#include <vector>

#include "core/camera_view.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"

class Player_Controller;

class CameraControll : public engine::Component, public CameraView {
 public:
  static constexpr float kLookAhead = 0.5f;      // largest lead along x
  static constexpr float kAddZHeight = 0.15f;    // height gained per unit of pull-back
  static constexpr float kAddZFade = 0.5f;       // pull-back lost per second
  static constexpr float kFollowSeconds = 60;    // the automatic spectator's watch
  static constexpr float kChosenSeconds = 15;    // pause of the automatic choice after a pick
  static constexpr float kSecretSeconds = 0.1f;  // a secret survivor is left at once
  static constexpr float kSpectatorHeight = 3;
  static constexpr float kPunch = 1.5f;  // how much closer a punch-in comes
  static constexpr int kPunches = 5;
  static constexpr double kPunchSeconds = 0.2;
  static constexpr double kListenerSeconds = 0.5;

  // The local player's avatar (its object); none while spectating. Weak: a destroyed avatar
  // reads as none.
  engine::Ref<engine::GameObject> Target;
  // The player watched while spectating.
  engine::Ref<Player_Controller> Follow;
  float farz = 9;         // distance in front of the stage while following the avatar
  float fary = 2.5f;      // height above the avatar
  float specterfar = 11;  // the spectator's distance from the play plane
  float ftime = 0;        // seconds before the automatic spectator picks another player
  float AddZ = 0;         // extra pull-back, fading
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::GameObject> AL;            // the listening point
  float addX = 0;                                // current look-ahead along x
  engine::Ref<render::Skybox> Sky;               // the camera's sky
  std::vector<render::SkyMaterial> SkyMatarial;  // the skies a level chooses from

  void Start() override;
  void Update() override;

  void ALUpdate();
  // Picks a player to watch and pauses the automatic choice for 15 s.
  void getFollow(bool zombie);
  // Picks a player to watch for 60 s, zombies first.
  void getFollowAuto();
  // Starts the punch-in anew.
  void CameraWake();

  // CameraView, for the areas below the controls.
  void WakeView() override { CameraWake(); }
  std::optional<engine::Vec3> HearingPoint() const override {
    if (const engine::GameObject* ear = AL.Get()) return ear->Position();
    return std::nullopt;
  }
  void PullBack(float distance) override { AddZ = distance; }
  void ShowSky(int materialIndex) override;

  const engine::MethodTable& Methods() const override;

 private:
  void FollowTarget(engine::GameObject& target, float dt);
  void AutomaticSpectator(float dt);
  void FreeSpectator(float dt);
  bool AutomaticMode() const;
  engine::Routine Wake();
};
