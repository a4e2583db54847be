#pragma once
// Small roads through the hub shared by the avatars, the controls, the match and the lobby.
#include <string>
#include <vector>

#include "platform/engine.h"

class MainManager;
class Player_Controller;
class UIManager;
class UI_AlertText;

namespace match {

MainManager* Hub();
UIManager* Interface();
// The child count of a container; 0 when it is not bound.
int Children(const engine::Ref<engine::GameObject>& container);
// The avatars of a side container (L_Human, L_Zombie), each once, as they are now.
std::vector<Player_Controller*> Avatars(const engine::Ref<engine::GameObject>& side);
// Shows the text of `key` on an alert line for `seconds`.
void Alert(const engine::Ref<UI_AlertText>& line, const std::string& key, float seconds);
// Destroys a network object on every client; false when the service refused.
bool DestroyThroughNetwork(engine::GameObject* object);
// The network time truncated to whole seconds, as the phases carry it.
int NetworkSeconds();
// One line of the round's log (headless runs print it): "round: <text>".
void RoundLog(const std::string& text);

}  // namespace match
