#pragma once
// The rewarded-video flow.
#include "platform/engine.h"

class ADManager : public engine::Component {
 public:
};
