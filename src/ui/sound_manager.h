#pragma once
// Music and sound effects.
#include "platform/engine.h"

class SoundManager : public engine::Component {
 public:
};
