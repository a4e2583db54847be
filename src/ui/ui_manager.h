#pragma once
// The screen frame: the references to every shared widget of the interface, the three
// screens (login, lobby, match), the two exit flows and the dialog-box factories.
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/widgets.h"

class WindowManager;
class LimitText;
class UI_AlertText;
class UI_CountText;
class UI_TextBox;

class UIManager : public engine::Component {
 public:
  using DialogAction = std::function<void()>;

  // All bound by the scene; see app/interface_layout.h.
  engine::Ref<WindowManager> Window;                // the window root (off on the login screen)
  int UILayer = 5;                                  // the interface layer; informational
  engine::Ref<engine::GameObject> TopPanel;         // top bar
  engine::Ref<engine::GameObject> LobyPanel;        // lobby panel
  engine::Ref<engine::GameObject> GamePanel;        // match panel
  engine::Ref<engine::GameObject> WindowPanel;      // parent of dialogs and screen pop-ups
  engine::Ref<engine::GameObject> ControllerPanel;  // on-screen controls
  engine::Ref<engine::GameObject> Loading;          // busy overlay
  engine::Ref<engine::GameObject> Server;           // connection status panel
  engine::Ref<engine::GameObject> Timer;            // round-time panel
  engine::Ref<widgets::TextList> Chat;              // chat lines and tips
  engine::Ref<widgets::Input> ChatInput;            // chat entry
  engine::Ref<widgets::Slider> ChatSlider;          // chat scroll position, 0 to 1
  engine::Ref<widgets::Slider> HP;                  // health bar of the local avatar
  engine::Ref<widgets::Label> GameTimeText;         // round time
  engine::Ref<LimitText> HumanLimit;                // survivors left
  engine::Ref<LimitText> ZombieLimit;               // zombies left
  engine::Ref<widgets::Label> GameInfoText;         // ping, version, server and room
  engine::Ref<UI_AlertText> AlertText;              // main alert line
  engine::Ref<UI_AlertText> AlertText2;             // second alert line
  engine::Ref<UI_AlertText> TopInfoText;            // top information line
  engine::Ref<UI_CountText> CountText;              // countdown
  engine::Ref<widgets::Label> Info_CoinText;        // gold
  engine::Ref<widgets::Label> Info_Coin2Text;       // gold, second place
  engine::Ref<widgets::Label> Info_LevelText;       // level
  engine::Ref<widgets::Slider> Info_LevelExp;       // experience bar
  engine::Ref<widgets::Label> Char_ZombieSlot;      // zombie slot number of the character browser
  engine::Ref<widgets::Label> Char_HumanSlot;       // survivor slot number of the character browser
  engine::Ref<widgets::ParticleEffect> ZombiePickEff;
  engine::Ref<widgets::ParticleEffect> HumanPickEff;
  engine::Ref<widgets::ParticleEffect> ZombieUpgradeEff;
  engine::Ref<widgets::ParticleEffect> ZombieUpgradeSucessEff;
  engine::Ref<widgets::ParticleEffect> ZombieUpgradeFailEff;
  engine::Ref<engine::GameObject> CharWindow;     // character window
  engine::Ref<engine::GameObject> ChannelWindow;  // channel window
  engine::Ref<engine::GameObject> ServerWindow;   // server list window
  engine::Ref<engine::GameObject> OpotionWindow;  // option window
  engine::Ref<widgets::Toggle> SecretToggle;      // secret-mode toggle
  int chatslide = 0;                              // chat scroll counter

  // Screens: each switches the top, lobby, match and controller panels, the timer panel and
  // the window root; the lobby and the match also start a random track of their music.
  void inLogin();
  void inLoby();
  void inGame();

  // Exit flows. The two ...Call handlers ask first in a two-button dialog.
  void ExitGameCall();
  void ExitGame();  // leaves the match for the lobby
  void ExitApplicationCall();

  // Dialog boxes, created from "UI/TextBox" under WindowPanel; the caller goes on at once.
  // TextBox: no button, a tap on the body closes it. TextBoxB1: one OK button.
  // TextBox2: confirm (b1) on the left, cancel (b2) on the right; each button plays the
  // button sound, runs its action (if any) and closes the box.
  void TextBox(int w, int h, std::string s);
  void TextBoxB1(int w, int h, std::string s);
  void TextBox2(int w, int h, std::string s, std::string b1name, std::string b2name, DialogAction b1, DialogAction b2);

  // ---- chat (ui_manager_chat.cpp)
  // The chat input's submit handler: a line of a named player who has entered the match,
  // without markup, shown here at once and sent, filtered, to the others on the player's
  // presence. The input is emptied either way.
  void sendChat(std::string s);
  // Switches the chat list and its input off together, or on together.
  void ChatClose();
  // Adds a system line to the chat list, in the system colour.
  void SystemMessageChat(const std::string& s);

  const engine::MethodTable& Methods() const override;

 private:
  // Creates a box with the alert title; null when the resource is missing.
  UI_TextBox* NewBox(int w, int h, const std::string& s);
  void SetScreen(bool top, bool loby, bool game, bool controller, bool timer, bool window);
  // After the player's own lines: back to the newest after five lines scrolled away.
  void ChatScroll();
};
