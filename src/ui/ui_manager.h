#pragma once
// The screen frame, its labels and alert lines.
#include "platform/engine.h"

class UIManager : public engine::Component {
 public:
};
