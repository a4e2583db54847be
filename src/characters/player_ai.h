#pragma once
// The bot add-on ("Player/AddAI"), created under every bot avatar on every client. Bots stand
// still until their steering is written; only the master will steer them.
#include "platform/engine.h"

class Player_Controller;

class Player_AI : public engine::Component {
 public:
  engine::Ref<Player_Controller> PC;
};
