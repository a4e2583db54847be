#include "app/back_button.h"

#include "core/main_manager.h"
#include "match/game_manager.h"
#include "platform/widgets.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_box.h"
#include "ui/window_buttons.h"
#include "ui/window_layer.h"

namespace app {
namespace {

// The dialog drawn on top: the last one created under the window panel.
UI_TextBox* TopDialog(UIManager& ui) {
  engine::GameObject* panel = ui.WindowPanel.Get();
  if (!panel) return nullptr;
  UI_TextBox* top = nullptr;
  for (UI_TextBox* box : panel->GetComponentsInChildren<UI_TextBox>()) top = box;
  return top;
}

// As the player would: its first button (the cancel of a two-button box, the OK of a
// one-button box), or a tap on the body of a box without buttons.
void Dismiss(UI_TextBox& box) {
  widgets::Button* first = box.UB1.Get();
  if (first && first->gameObject().ActiveInHierarchy())
    first->Click();
  else if (box.MainB)
    box.MainB->Click();
}

// The window on top that the player may close (the first-nickname window cannot be).
WindowClose* TopClosableWindow(engine::World& world) {
  std::vector<WindowLayer*> open = WindowLayer::OpenWindows(world);
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    for (WindowClose* close : (*it)->gameObject().GetComponentsInChildren<WindowClose>())
      if (close->Window.Get() == &(*it)->gameObject()) return close;
  return nullptr;
}

}  // namespace

void PressBack(engine::World& world) {
  engine::World::Scope scope(world);
  UIManager* ui = MainManager::Get(&MainManager::UI);
  if (!ui) return;
  if (UI_TextBox* dialog = TopDialog(*ui)) return Dismiss(*dialog);
  if (WindowClose* window = TopClosableWindow(world)) return window->Close();
  GameManager* game = MainManager::Get(&MainManager::Game);
  if (game && game->inGame)
    ui->ExitGameCall();
  else
    ui->ExitApplicationCall();
}

}  // namespace app
