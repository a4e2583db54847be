/*
 * Flips the game's secret mode on a toggle change, explains the new mode in a dialog and sets the
 * widget to match the game's value.
 */
#include "lobby/secret_toggle.h"

#include "core/main_manager.h"
#include "match/game_manager.h"
#include "text/lang_manager.h"
#include "ui/ui_manager.h"

namespace {
constexpr int kOnWidth = 800, kOnHeight = 380;
constexpr int kOffWidth = 600, kOffHeight = 260;
}  // namespace

void SecretToggle::OnToggles() {
  GameManager* game = MainManager::Get(&MainManager::Game);
  if (f && game) {
    if (UIManager* ui = MainManager::Get(&MainManager::UI)) {
      // Read before the flip below, so a mode that is on now gets the "secret_off" text.
      if (game->inSecret)
        ui->TextBoxB1(kOffWidth, kOffHeight, LangManager::Text("secret_off"));
      else
        ui->TextBoxB1(kOnWidth, kOnHeight, LangManager::Text("secret_on"));
    }
    game->inSecret = !game->inSecret;
    if (toggle) toggle->SetValue(game->inSecret);
  } else if (game && toggle) {
    // The mode did not change: neither does the box the player sees.
    toggle->SetValue(game->inSecret);
  }
  f = true;
}
