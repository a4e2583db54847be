#pragma once
// The text of a chat line: its colour by the writer's side, the side number that travels with
// it and the profanity filter, shared by the lines sent and the lines received.
#include <string>

#include "core/player_team.h"

namespace chat {

// Characters a line may hold, the chat input's limit too.
constexpr int kMaxLineChars = 60;
constexpr const char* kAfterName = "[FFFFFF]:";

// The colour of a line by the side of its writer: zombie, survivor, anyone else.
const char* SideColour(PlayerTeam side);
// The side number that travels with a line: 2 zombie, 1 survivor, 0 any other.
int SideNumber(PlayerTeam side);
// Every bad word of the languages LangManager.BWL masked.
std::string Filter(const std::string& text);

}  // namespace chat
