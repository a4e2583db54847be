#pragma once
// Small roads through the hub shared by the match's files.
#include <string>

#include "platform/engine.h"

class MainManager;
class UIManager;
class UI_AlertText;

namespace match {

MainManager* Hub();
UIManager* Interface();
// The child count of a container; 0 when it is not bound.
int Children(const engine::Ref<engine::GameObject>& container);
// Shows the text of `key` on an alert line for `seconds`.
void Alert(const engine::Ref<UI_AlertText>& line, const std::string& key, float seconds);
// Destroys a network object on every client; false when the service refused.
bool DestroyThroughNetwork(engine::GameObject* object);
// The network time truncated to whole seconds, as the phases carry it.
int NetworkSeconds();
// One line of the round's log (headless runs print it): "round: <text>".
void RoundLog(const std::string& text);

}  // namespace match
