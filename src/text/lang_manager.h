#pragma once
// The text tables, the language choice and the bot names.
#include "platform/engine.h"

class LangManager : public engine::Component {
 public:
};
