#pragma once
// A static label of the interface that shows the text of one key, set once on its first
// frame (a language change reloads the scene, so it never refreshes).
#include <string>

#include "platform/engine.h"

class LangLabel : public engine::Component {
 public:
  std::string Key;
  void Start() override;
};
