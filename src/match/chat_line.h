#pragma once
// What a receiver makes of a "ChatRecive" line of the room's chat (the text of a line, its
// colours and filter, is ui/chat_text.h). A received line is never shown as it was sent:
// its prefix is rebuilt from the presence it came on and the side this client sees that
// player on, and the body is cut to the input's length, filtered and shown literally.
#include <string>

#include "platform/engine.h"
#include "ui/chat_text.h"

class JoinPlayer;

namespace chat {

// "ChatRecive" on `presence`, as this client shows it (or drops it); see the header comment.
void Receive(JoinPlayer& presence, const std::string& line, const engine::CallInfo& info);

}  // namespace chat
