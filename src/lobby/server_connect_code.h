#pragma once
// Carries a server choice for the widget it sits on (the server window's buttons).
#include "platform/engine.h"

class ServerConnectCode : public engine::Component {
 public:
  int ServerNumber = 0;
};
