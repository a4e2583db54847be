#include "match/chat_line.h"

#include <algorithm>

#include "characters/match_hub.h"
#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "match/game_manager.h"
#include "match/join_player.h"
#include "platform/network.h"
#include "platform/utf8.h"
#include "platform/widgets.h"
#include "text/lang_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"

namespace chat {
namespace {

constexpr const char* kWhiteSpace = " \t\r\n\f\v";

std::string Trimmed(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
  size_t first = s.find_first_not_of(kWhiteSpace);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(kWhiteSpace) - first + 1);
}

// At most kMaxLineChars code points, valid UTF-8.
std::string Capped(const std::string& s) {
  std::string valid = utf8::ReplaceInvalid(s);
  std::vector<utf8::CodePoint> points = utf8::Decode(valid);
  if (points.size() <= static_cast<size_t>(kMaxLineChars)) return valid;
  return valid.substr(0, points[kMaxLineChars].offset);
}

// The side on which this client sees the player of `actor`: that of its living avatar.
PlayerTeam KnownSide(int actor) {
  MainManager* mm = MainManager::MM();
  if (!mm) return PlayerTeam::None;
  for (const auto* side : {&mm->L_Human, &mm->L_Zombie})
    for (Player_Controller* avatar : match::Avatars(*side))
      if (!avatar->AI && avatar->pv && avatar->pv->OwnerActor() == actor) return avatar->_team;
  return PlayerTeam::None;
}

// In a room found by matchmaking the sides do not hear each other: a zombie reads only
// zombie lines, everybody else none of them.
bool Hears(PlayerTeam writer) {
  network::Client* net = network::Current();
  auto room = net ? net->CurrentRoom() : std::nullopt;
  if (!room || !room->isVisible) return true;
  GameManager* game = MainManager::Get(&MainManager::Game);
  bool listenerZombie = game && game->GameTeam == PlayerTeam::Zombie;
  return (writer == PlayerTeam::Zombie) == listenerZombie;
}

bool SentByOwner(const JoinPlayer& presence, const engine::CallInfo& info) {
  return presence.pv && !presence.pv->IsRoomObject() && info.sender == presence.pv->OwnerActor();
}

}  // namespace

void Receive(JoinPlayer& presence, const std::string& line, const engine::CallInfo& info) {
  if (!SentByOwner(presence, info)) {
    engine::LogWarning("chat: dropped a line from actor ", info.sender, " on another player's presence");
    return;
  }
  if (presence.ChatBlock) return;
  // The writer's own prefix is not trusted: only what follows it is the line.
  size_t body = line.find(kAfterName);
  if (body == std::string::npos) return;
  std::string text = Capped(Trimmed(line.substr(body + std::string(kAfterName).size())));
  PlayerTeam side = KnownSide(info.sender);
  if (!Hears(side)) return;
  UIManager* ui = MainManager::Get(&MainManager::UI);
  if (ui && ui->Chat)
    ui->Chat->Add(SideColour(side) + widgets::EscapeMarkup(Filter(presence.PlayerName)) + kAfterName +
                  widgets::EscapeMarkup(Filter(text)));
  if (SoundManager* sound = MainManager::Get(&MainManager::Sound)) sound->PlayAudio(sound->ChatSound);
}

}  // namespace chat
