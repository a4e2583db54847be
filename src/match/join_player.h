#pragma once
// A user's presence in the match: the player-owned network object "Player/JoinPlayer",
// created by the user's own client with [name (string), level (int)]. The presence objects
// are the children of L_JoinPlayer; the draw of sides and the chat travel through them.
#include <string>

#include "platform/engine.h"
#include "platform/network.h"

class JoinPlayer : public engine::Component {
 public:
  static constexpr float kSpectatorAlertSeconds = 8;

  engine::Ref<network::NetworkView> pv;
  std::string PlayerName;  // creation value 0, as sent
  int PlayerLevel = 0;     // creation value 1
  bool ChatBlock = false;  // the local player has blocked this user's chat

  // Joins L_JoinPlayer and reads the creation values.
  void Awake() override;
  // On the owner: announces the user once per match reset and tells a user who arrives
  // during a round that it watches until the next draw.
  void Start() override;
  // Remote call "PlayerCreate" (from the room's master, to all): the owner creates its avatar
  // on the drawn side. Ignored from anyone else, on other clients and when this client
  // already has an avatar.
  void PlayerCreate(bool zombie, const engine::CallInfo& info);
  // Remote call "ChatRecive" (from the user's own client, to the others): a chat line, see
  // match/chat_line.h. The side number sent along is not trusted; this client's view of the
  // writer's side decides.
  void ChatRecive(const std::string& s, int team, const engine::CallInfo& info);
  // Remote call "ChatReciveJoin" (from the user's own client, to all): the join line in the
  // chat with this presence's own name, shown literally; from anyone else, or when the user
  // is blocked, nothing. ("ChatReciveAll", a line shown as sent, is not taken at all.)
  void ChatReciveJoin(const std::string& name, const engine::CallInfo& info);

  const engine::MethodTable& Methods() const override;
};

// Registers "Player/JoinPlayer".
void RegisterJoinPlayerResource(engine::World& world);
