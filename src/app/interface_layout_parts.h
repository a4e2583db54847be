#pragma once
// The builders of the interface's parts, one file for each kind of screen; BuildInterface
// calls them in order (interface_layout.cpp).
#include "app/interface_layout_kit.h"

class ADManager;
class CharacterManager;
class ControllManager;
class GameManager;
class InfoManager;
class ItemManager;
class LangManager;
class ServerManager;
class ShopManager;
class SoundManager;
class UIManager;
class WindowManager;

namespace app::layout {

// The dialog box, the screen reward pop-ups, the window panel and the overlays
// (interface_layout_dialogs.cpp).
void BuildTextBox(GameObject& root);
void BuildScreenReward(GameObject& root, float y);
void BuildOverlays(Layout& l, GameObject& ui, UIManager& m, ServerManager* server);

// The top panel and the lobby (interface_layout_lobby.cpp).
void BuildTopPanel(Layout& l, GameObject& ui, UIManager& m);
void BuildUserList(Layout& l, GameObject& panel, float x, float y, bool joined, int w, int h);
void BuildLobbyPanel(Layout& l, GameObject& ui, UIManager& m);

// The match's screens: the game panel, the controls, the timer and the alert lines
// (interface_layout_match_hud.cpp).
void BuildGamePanel(Layout& l, GameObject& ui, UIManager& m);
void BuildControllerPanel(Layout& l, GameObject& ui, UIManager& m, ControllManager* controll, ItemManager* items);
void BuildTimerAndStatus(Layout& l, GameObject& ui, UIManager& m);
void BuildAlerts(Layout& l, GameObject& ui, UIManager& m);

// The chat panel with its block pop-up (interface_layout_chat.cpp).
void BuildChat(Layout& l, GameObject& ui, UIManager& m);

// The windows (interface_layout_windows.cpp).
void BuildCharWindow(Layout& l, GameObject& root, UIManager& m, WindowManager& windows, CharacterManager* chars,
                     ShopManager* shopper);
void BuildNickWindow(Layout& l, GameObject& root, WindowManager& windows, InfoManager* info);
void BuildNickChangeWindow(Layout& l, GameObject& root, InfoManager* info);
void BuildChannelWindow(Layout& l, GameObject& root, UIManager& m, ServerManager* server);
void BuildServerWindow(Layout& l, GameObject& root, UIManager& m, ServerManager* server);
void BuildOptionWindow(Layout& l, GameObject& root, UIManager& m, SoundManager* sound, LangManager* language);
void BuildInfoWindow(Layout& l, GameObject& root);

// What binds the screens' buttons once the windows exist (interface_layout_bindings.cpp).
void BindLobbyButtons(Layout& l, GameObject& ui, UIManager& m, WindowManager& windows, GameManager* game);
void BindAdButtons(GameObject& ui, ADManager* ad);
void BindButtonSounds(GameObject& ui, SoundManager* sound);

}  // namespace app::layout
