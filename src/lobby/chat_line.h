#pragma once
// The lines of the room's chat: their colours by side, the profanity filter and what a
// receiver makes of a "ChatRecive" line. A received line is never shown as it was sent:
// its prefix is rebuilt from the presence it came on and the side this client sees that
// player on, and the body is cut to the input's length, filtered and shown literally.
#include <string>

#include "match/game_manager.h"
#include "platform/engine.h"

class JoinPlayer;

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

// "ChatRecive" on `presence`, as this client shows it (or drops it); see the header comment.
void Receive(JoinPlayer& presence, const std::string& line, const engine::CallInfo& info);

}  // namespace chat
