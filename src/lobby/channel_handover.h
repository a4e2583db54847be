#pragma once
// Carries a channel request across the restart that joining a channel takes (the start scene
// and a new scene 1 in between). The only state that outlives a scene load is the plain
// store, so the request is a transient entry there: written, not flushed, by the leaving
// ServerManager and read once, then deleted, by the next one.
//
// Entries: "ServerPendingChannel" (string, the room name) and "ServerPendingChannelVisible"
// (int, 1 when random matchmaking may find the room if this client creates it).
#include <optional>
#include <string>

#include "platform/prefs.h"

namespace channel_handover {

struct Request {
  std::string room;
  bool visible = true;
};

void Leave(prefs::Store& store, const Request& request);
// The request left before the restart, if any; it is removed from the store either way.
std::optional<Request> Take(prefs::Store& store);

}  // namespace channel_handover
