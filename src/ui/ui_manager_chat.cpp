// The chat of the screen frame: the player's own lines, system lines and the scroll rule.
#include "core/main_manager.h"
#include "platform/network.h"
#include "platform/utf8.h"
#include "ui/chat_text.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"

namespace {

constexpr size_t kMinNameUnits = 3;
constexpr int kScrollBackAfter = 5;

// A bracket opens a colour tag in the chat list, as in SystemMessageChat, so one in a name or
// message could recolour the line.
bool Markup(const std::string& s) { return s.find('[') != std::string::npos; }

}  // namespace

void UIManager::sendChat(std::string s) {
  PlayerIdentity* player = MainManager::Offered<PlayerIdentity>(&MainManager::Info);
  RoundState* round = CurrentRound();
  std::string name = player ? player->Nickname() : std::string();
  engine::GameObject* presence = round ? round->PresenceObject() : nullptr;
  // A name whose length cannot be taken counts as 0 and is refused, as is "Al" with 2 units.
  // presence is set only when round is, which lets the block below use round untested.
  bool may =
      !Markup(s) && !Markup(name) && utf8::Utf16Length(name).value_or(0) >= kMinNameUnits && presence && !s.empty();
  if (may) {
    std::string line = chat::SideColour(round->LocalSide()) + name + chat::kAfterName + s;
    if (Chat) Chat->Add(line);
    if (SoundManager* sound = MainManager::Get(&MainManager::Sound)) sound->PlayAudio(sound->ChatSound);
    if (auto* view = presence->GetComponent<network::NetworkView>())
      view->Rpc("ChatRecive", network::Target::Others, {chat::Filter(line), chat::SideNumber(round->LocalSide())});
  }
  ChatScroll();
  if (ChatInput) ChatInput->SetValue("");
}

void UIManager::ChatClose() {
  // The chat list alone decides the direction and the input follows, so the two cannot drift into
  // opposite states.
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
  // Four lines leave a scrolled-away view alone; the fifth moves it to 1 and the count starts
  // anew.
  if (++chatslide < kScrollBackAfter) return;
  ChatSlider->SetValue(1);
  chatslide = 0;
}
