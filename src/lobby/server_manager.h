#pragma once
// The connection and the rooms.
#include "platform/engine.h"
#include "platform/widgets.h"

class ServerManager : public engine::Component {
 public:
  // Connection status text on the Server panel of the interface.
  engine::Ref<widgets::Label> ServerLabel;
};
