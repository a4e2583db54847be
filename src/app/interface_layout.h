#pragma once
// The interface of scene 1, laid out for the 1280 x 720 reference screen: the top panel, the
// lobby and match panels, the controller panel, the timer, the chat, the alert lines and the
// countdown, the windows (first nickname, nickname change, character and shop, channel,
// server list, options,
// information), the window panel for dialogs and pop-ups, the loading overlay and the
// connection status panel.
#include "platform/engine.h"
#include "platform/widgets.h"

class MainManager;

namespace app {

// Where the lobby shows its two models, in reference screen units (centre at the origin).
inline constexpr widgets::Rect kLobbyModelRect{-300, -200, 600, 440};
// What the lobby's model view clears to: the lit floor the two models stand in front of.
inline constexpr widgets::Color kLobbyModelBackdrop{0.27f, 0.31f, 0.40f, 1};

struct InterfaceOptions {
  // Log every label that changes, as plain text (for headless runs; see ui/screen_log.h).
  bool logScreen = false;
};

// Registers the dialog box resource "UI/TextBox" and the screen reward pop-ups
// "UI/GameReward" and "UI/ScreenReward".
void RegisterInterfacePrefabs(engine::World& world);

// Builds the interface as the scene root "UI" and binds it to the hub's managers: every
// widget field of hub.UI (which must be set), hub.Server's ServerLabel and the option
// window's volume sliders to hub.Sound (when set). Starts on the login screen with every
// window closed. Registers "UI/TextBox" when it is missing. Returns the root.
engine::GameObject& BuildInterface(engine::World& world, MainManager& hub, const InterfaceOptions& options = {});

}  // namespace app
