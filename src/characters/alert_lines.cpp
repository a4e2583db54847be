/*
 * Takes the alert line as a member pointer, so one null-checked path can serve different lines of
 * the interface.
 */
#include "characters/alert_lines.h"

#include "characters/match_hub.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"

void ShowAlert(engine::Ref<UI_AlertText> UIManager::*line, const std::string& text, float seconds) {
  UIManager* ui = match::Interface();
  if (ui && (ui->*line)) (ui->*line)->addText(text, seconds);
}
