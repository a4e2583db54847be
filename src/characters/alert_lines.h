#pragma once
// The avatar's lines on the interface's alert lines.
#include <string>

#include "platform/engine.h"

class UIManager;
class UI_AlertText;

// Queues a text on one of the interface's alert lines; nothing without an interface.
void ShowAlert(engine::Ref<UI_AlertText> UIManager::*line, const std::string& text, float seconds);
