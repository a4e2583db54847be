/*
 * Leave writes a room request as two store entries, and Take reads and deletes them, so a request
 * is used once.
 */
#include "lobby/channel_handover.h"

namespace channel_handover {
namespace {
constexpr const char* kRoomKey = "ServerPendingChannel";
constexpr const char* kVisibleKey = "ServerPendingChannelVisible";
}  // namespace

void Leave(prefs::Store& store, const Request& request) {
  store.SetString(kRoomKey, request.room);
  store.SetInt(kVisibleKey, request.visible ? 1 : 0);
}

std::optional<Request> Take(prefs::Store& store) {
  std::optional<Request> request;
  // A missing visibility entry counts as visible.
  if (store.HasKey(kRoomKey)) request = Request{store.GetString(kRoomKey), store.GetInt(kVisibleKey, 1) != 0};
  // Deleted even when no room was found, which clears a leftover visibility entry too.
  store.DeleteKey(kRoomKey);
  store.DeleteKey(kVisibleKey);
  // An empty name cannot name a room: random matchmaking instead.
  if (request && request->room.empty()) request.reset();
  return request;
}

}  // namespace channel_handover
