#pragma once
// The connection and the rooms.
#include "platform/engine.h"

class ServerManager : public engine::Component {
 public:
};
