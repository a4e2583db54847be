#pragma once
// The start scene: shows a logo for a moment, makes sure the network is disconnected and the
// profanity filter is loaded, then loads the main scene.
#include <string>

#include "platform/engine.h"
#include "platform/widgets.h"

class Logo : public engine::Component {
 public:
  static constexpr double kSceneDelay = 1.75;

  std::string logo1;  // shown when the device language is Korean
  std::string logo2;  // shown for every other language
  engine::Ref<widgets::Texture> tLogo;

  void Awake() override;
  void Start() override;
  // Loads scene 1.
  void scene();
  const engine::MethodTable& Methods() const override;
};
