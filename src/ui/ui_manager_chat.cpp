// The chat of the screen frame: the player's own lines, system lines and the scroll rule.
#include "core/main_manager.h"
#include "lobby/chat_line.h"
#include "match/game_manager.h"
#include "match/join_player.h"
#include "platform/network.h"
#include "platform/utf8.h"
#include "profile/info_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"

namespace {

constexpr size_t kMinNameUnits = 3;
constexpr int kScrollBackAfter = 5;

bool Markup(const std::string& s) { return s.find('[') != std::string::npos; }

}  // namespace

void UIManager::sendChat(std::string s) {
  InfoManager* info = MainManager::Get(&MainManager::Info);
  GameManager* game = MainManager::Get(&MainManager::Game);
  std::string name = info ? info->PlayerName : std::string();
  bool may = !Markup(s) && !Markup(name) && utf8::Utf16Length(name).value_or(0) >= kMinNameUnits && game &&
             game->joinPlayer && !s.empty();
  if (may) {
    std::string line = chat::SideColour(game->GameTeam) + name + chat::kAfterName + s;
    if (Chat) Chat->Add(line);
    if (SoundManager* sound = MainManager::Get(&MainManager::Sound)) sound->PlayAudio(sound->ChatSound);
    if (network::NetworkView* view = game->joinPlayer->pv.Get())
      view->Rpc("ChatRecive", network::Target::Others, {chat::Filter(line), chat::SideNumber(game->GameTeam)});
  }
  ChatScroll();
  if (ChatInput) ChatInput->SetValue("");
}

void UIManager::ChatClose() {
  bool on = !(Chat && Chat->gameObject().ActiveSelf());
  SetActive(Chat, on);
  SetActive(ChatInput, on);
}

void UIManager::SystemMessageChat(const std::string& s) {
  if (Chat) Chat->Add("[D1B2FF]" + s);
  ChatScroll();
}

void UIManager::ChatScroll() {
  if (!ChatSlider || ChatSlider->Value() == 1) {
    chatslide = 0;
    return;
  }
  if (++chatslide < kScrollBackAfter) return;
  ChatSlider->SetValue(1);
  chatslide = 0;
}
