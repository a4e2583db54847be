/*
 * Connects the client to a server, puts it in a room and recovers when either fails. A repeating
 * poll starts a connection with the saved choice; the service's callbacks then lead from the
 * master server to a named or random room, and OnJoinedRoom opens the lobby. ConnectInUpdate and
 * Connected tell the poll whether to connect or to notice a loss. Changing server or channel goes
 * through a full restart from scene 0, with the choice and the room request carried in the
 * preference store.
 */
#include "lobby/server_manager.h"

#include "core/main_manager.h"
#include "core/static_manager.h"
#include "lobby/channel_handover.h"
#include "lobby/server_table.h"
#include "match/game_manager.h"
#include "platform/prefs.h"
#include "platform/utf8.h"
#include "text/format.h"
#include "text/lang_manager.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_count_text.h"
#include "ui/ui_manager.h"

namespace {

constexpr const char* kServerSelectKey = "ServerSelect";

UIManager* UI() { return MainManager::Get(&MainManager::UI); }

GameManager* Game() { return MainManager::Get(&MainManager::Game); }

using engine::SetActive;

void SetChat(bool listOn, bool inputOn) {
  if (UIManager* ui = UI()) {
    SetActive(ui->Chat, listOn);
    SetActive(ui->ChatInput, inputOn);
  }
}

// Without a stored choice this is 0.
int SavedChoice() { return prefs::Current().GetInt(kServerSelectKey, 0); }

// Room names come from other players: counted as the text units the limit was set in.
size_t Utf16Units(const std::string& s) {
  // Text that is not valid UTF-8 has no length here; it is measured after repair, and by its bytes
  // if that fails too.
  if (auto n = utf8::Utf16Length(s)) return *n;
  return utf8::Utf16Length(utf8::ReplaceInvalid(s)).value_or(s.size());
}

}  // namespace

// ---- creation ----------------------------------------------------------------------------

void ServerManager::Awake() {
  // Taken before the poll is set up, so the first connection already heads for the requested room.
  // Take also deletes the request, so a later restart does not repeat it.
  if (auto request = channel_handover::Take(prefs::Current())) {
    customRoom = request->room;
    customVisible = request->visible;
  }
  InvokeRepeating("ConnectCheck", 0, kPollPeriod);
}

void ServerManager::Start() {
  // The chat list stays hidden until OnJoinedRoom shows it.
  if (UIManager* ui = UI()) SetActive(ui->Chat, false);
}

// ---- connecting --------------------------------------------------------------------------

void ServerManager::ConnectCheck() {
  network::Client* net = network::Current();
  if (!net) return;
  // Two steps over two polls: a lost connection first only arms ConnectInUpdate in the branch
  // below, and the next poll that still finds no connection calls ServerSelect. ServerSelect
  // clears the flag, so the polls after it do not start a second attempt while the first is under
  // way.
  if (ConnectInUpdate && !net->IsConnected() && !Connected) {
    ServerSelect(SavedChoice());
  } else if (Connected && !net->IsConnected()) {
    ConnectInUpdate = true;
    Connected = false;
  }
}

void ServerManager::ServerSelect(int i) {
  ConnServer = i;
  ConnectInUpdate = false;
  Connected = false;
  prefs::Store& store = prefs::Current();
  // Saved before connecting, so the poll retries with this same choice after a loss.
  store.SetInt(kServerSelectKey, i);
  store.Save();
  network::Client* net = network::Current();
  if (!net) return;
  net->SetGameVersion(std::to_string(Ver));
  // The range check also guards the index into kEntries. The settings must be filled in before
  // ConnectUsingSettings reads them.
  if (i >= server_table::kBest && i <= server_table::kLastRegion) {
    network::AppSettings& settings = net->Settings();
    settings.appId = StaticManager::ServerKey();
    settings.fixedRegion = std::string(server_table::kEntries[i].region);
    Servername = setServerName(i);
  } else if (i == server_table::kSingle) {
    // Offline mode reports connected-to-master by itself; the screen stays as it is.
    net->SetOfflineMode(true);
    Servername = setServerName(i);
    return;
  }
  net->ConnectUsingSettings();
  BeginConnecting();
}

// Puts the interface into its connecting state: chat off, loading and server panels on, and the
// windows that could be open closed. The label is set even when there is no UIManager.
void ServerManager::BeginConnecting() {
  UIManager* ui = UI();
  if (ui) ui->inLogin();
  SetChat(false, false);
  if (ServerLabel) ServerLabel->SetText(LangManager::Text("server_connecting"));
  if (!ui) return;
  if (ui->CountText) ui->CountText->dontCount();
  ShowConnectionPanels();
  SetActive(ui->CharWindow, false);
  SetActive(ui->OpotionWindow, false);
  SetActive(ui->ChannelWindow, false);
  SetActive(ui->ServerWindow, false);
}

void ServerManager::ShowConnectionPanels() {
  if (UIManager* ui = UI()) {
    SetActive(ui->Loading, true);
    SetActive(ui->Server, true);
  }
}

void ServerManager::ConnectSpeed() { ServerSelect(SavedChoice()); }

void ServerManager::ConnectToSpeed(int i) {
  prefs::Store& store = prefs::Current();
  // Only a real choice is kept: a stray value would be what every later start connects to.
  if (i > server_table::kBest && server_table::IsChoice(i)) {
    store.SetInt(kServerSelectKey, i);
    store.Save();
  }
  // Fields of this object end with the scene, so a named room is left in the store for the next
  // manager's Awake. A random join needs no entry, since that is what a manager without a request
  // does.
  if (customRoom != kRandomRoom) channel_handover::Leave(store, {customRoom, customVisible});
  // This manager goes with the scene: it must not answer the disconnect it asks for (a
  // re-armed poll would connect again before the restart).
  CancelInvoke();
  SetEnabled(false);
  if (network::Client* net = network::Current()) net->Disconnect();
  // Scene 0 runs Logo, which disconnects if still needed and loads scene 1 after 1.75 s; a new
  // ServerManager starts there.
  world().LoadScene(0);
}

std::string ServerManager::setServerName(int s) {
  return server_table::IsChoice(s) ? LangManager::Text(std::string(server_table::kEntries[s].textKey)) : std::string();
}

// Replaces the saved choice with the region actually reached, so a connection made with the
// best-region choice is remembered as a concrete one. A region that is not in the table leaves
// both the choice and Servername as they were.
void ServerManager::getRegion() {
  network::Client* net = network::Current();
  if (!net) return;
  if (net->OfflineMode()) {
    Servername = setServerName(server_table::kSingle);
    return;
  }
  std::string region = net->CloudRegion();
  for (int choice = server_table::kFirstRegion; choice <= server_table::kLastRegion; ++choice) {
    if (server_table::kEntries[choice].region != region) continue;
    prefs::Current().SetInt(kServerSelectKey, choice);
    Servername = setServerName(choice);
    return;
  }
}

// ---- channels ----------------------------------------------------------------------------

void ServerManager::OnJoinChannel(const std::string& name, bool visible, engine::GameObject* Window) {
  if (name.empty()) {
    if (UIManager* ui = UI())
      ui->TextBoxB1(kChannelDialogWidth, kChannelDialogHeight, LangManager::Text("loby_channel_enter"));
    return;
  }
  // Such a name is refused without a dialog, and the window stays open.
  if (name.front() == '[') return;
  customRoom = name;
  // The flag is stored inverted: passing true creates a room that random matchmaking cannot find.
  customVisible = !visible;
  // Both custom fields must be set by now, because ConnectToSpeed copies them into the store.
  ConnectToSpeed(0);
  if (Window) Window->SetActive(false);
}

// ---- alerts ------------------------------------------------------------------------------

void ServerManager::serverfullAlert() {
  if (UIManager* ui = UI(); ui && ui->AlertText)
    ui->AlertText->addText(LangManager::Text("serverdisconnect"), kAlertSeconds);
}

void ServerManager::serverdisconnectAlert() {
  if (UIManager* ui = UI(); ui && ui->AlertText)
    ui->AlertText->addText(LangManager::Text("serverdisconnect"), kAlertSeconds);
}

// ---- the service's callbacks -------------------------------------------------------------

network::RoomOptions ServerManager::NewRoomOptions(bool visible) const {
  network::RoomOptions options;
  options.maxPlayers = StaticManager::MaxRoomUser;
  options.isVisible = visible;
  return options;
}

void ServerManager::OnJoinRoomFailed(int, const std::string&) {
  ++failcount;
  // The service stays at the master server after a failed join and says nothing more: left
  // alone the player would wait on the loading screen for good (a full channel, say). The
  // next attempt is a random join, which the new count may turn into serial matching.
  network::Client* net = network::Current();
  // Only a client waiting at the master server can try again; in another state the failure is just
  // counted.
  if (!net || net->State() != network::ClientState::ConnectedToMaster) return;
  // The player asked for that channel: tell them it could not be joined before a random
  // room's join line says where they are instead.
  if (customRoom != kRandomRoom) {
    if (UIManager* ui = UI(); ui && ui->AlertText)
      ui->AlertText->addText(LangManager::Text("ui_not_channel"), kAlertSeconds);
  }
  // Cleared after the test above, which needs the old name, and before JoinRoom, which would
  // otherwise ask for the same channel again.
  customRoom = kRandomRoom;
  JoinRoom(*net);
}

void ServerManager::OnJoinRandomFailed(int, const std::string&) {
  // No random room could be entered, so the client opens a visible one for up to 20 players that
  // others can find.
  if (network::Client* net = network::Current()) net->CreateRoom({}, NewRoomOptions(true));
}

void ServerManager::OnJoinedRoom() {
  UIManager* ui = UI();
  GameManager* game = Game();
  if (ui) SetActive(ui->Server, false);
  ConnectInUpdate = false;
  if (game) game->inGame = false;
  // A successful join ends the row of failures, so the next random join starts with FillRoom
  // again.
  failcount = 0;
  // From here on, ConnectCheck treats a missing connection as a loss and arms a reconnect.
  Connected = true;
  // The request is used up: a reconnect after a loss goes to a random room, not back to this
  // channel.
  customRoom = kRandomRoom;

  getRegion();

  if (ui) SetActive(ui->Loading, false);
  if (game) game->gameClear();
  if (ui) {
    ui->inLoby();
    // Lines of the previous room are removed before ShowJoinLine writes the first line of this
    // one.
    if (ui->Chat) ui->Chat->Clear();
  }

  network::Client* net = network::Current();
  auto room = net ? net->CurrentRoom() : std::nullopt;
  ShowJoinLine(room ? room->name : std::string());

  bool offline = net && net->OfflineMode();
  // Offline there is nobody to write to, so both the list and the input stay hidden.
  SetChat(!offline, !offline);

  // Single play holds for this session only. getRegion does not touch the saved choice when
  // offline, so it is set back here and the next start connects to a server again.
  if (SavedChoice() == server_table::kSingle) prefs::Current().SetInt(kServerSelectKey, server_table::kBest);
}

void ServerManager::ShowJoinLine(const std::string& roomName) {
  UIManager* ui = UI();
  if (!ui) return;
  // A longer name is replaced by the "public" text. The limit counts UTF-16 units, so a character
  // outside the basic plane counts as two.
  bool byName = Utf16Units(roomName) <= static_cast<size_t>(kJoinLineMaxUnits);
  // Another player may have named the room: its brackets show as written.
  std::string shown = byName ? widgets::EscapeMarkup(roomName) : LangManager::Text("public");
  ui->SystemMessageChat(text::Format(LangManager::Text("game_info_join"), shown));
}

void ServerManager::OnDisconnected(network::DisconnectCause cause) {
  using network::DisconnectCause;
  network::Client* net = network::Current();
  switch (cause) {
    case DisconnectCause::Exception:
    case DisconnectCause::ServerTimeout:
    case DisconnectCause::RequestedByClient:
      if (ServerLabel) ServerLabel->SetText("");
      ShowConnectionPanels();
      // These flags hand the work to ConnectCheck, whose next run calls ServerSelect with the
      // saved choice. The callback itself does not connect.
      ConnectInUpdate = true;
      Connected = false;
      break;
    case DisconnectCause::ClientTimeout:
      if (ServerLabel) ServerLabel->SetText("");
      ShowConnectionPanels();
      // A client timeout resumes through the client's own Reconnect, without going through
      // ServerSelect.
      if (net) net->Reconnect();
      break;
    case DisconnectCause::MaxUsersReached:
      GoOffline("serverfullAlert");
      break;
    // Causes not listed above end in offline mode with an alert, not in another attempt.
    default:
      GoOffline("serverdisconnectAlert");
      break;
  }
}

void ServerManager::GoOffline(const char* alert) {
  if (network::Client* net = network::Current()) net->SetOfflineMode(true);
  // The alert is called by name, so it must be one of the entries in Methods. The delay leaves
  // time for the switch to offline mode before the text appears.
  Invoke(alert, kAlertDelay);
}

void ServerManager::OnConnectedToMaster() {
  // Servername was set by ServerSelect, so the label names the chosen server, not yet the region
  // reached.
  if (ServerLabel) ServerLabel->SetText(Servername + " " + LangManager::Text("server_connecting"));
  if (network::Client* net = network::Current()) JoinRoom(*net);
}

void ServerManager::JoinRoom(network::Client& net) {
  if (customRoom == kRandomRoom) {
    // Early attempts use FillRoom; once failcount reaches kSerialAfterFailures, SerialMatching is
    // used until a join succeeds. OnJoinRoomFailed does the counting.
    auto mode = failcount < kSerialAfterFailures ? network::MatchmakingMode::FillRoom
                                                 : network::MatchmakingMode::SerialMatching;
    net.JoinRandomRoom(mode, 0);
  } else {
    net.JoinOrCreateRoom(customRoom, NewRoomOptions(customVisible));
    // The visibility belongs to this one request; the default returns so that it does not carry
    // over to a later channel.
    customVisible = true;
  }
}

const engine::MethodTable& ServerManager::Methods() const {
  // Invoke and InvokeRepeating find methods by these strings, so renaming an entry also means
  // changing the calls in Awake, GoOffline and OnDisconnected.
  static const engine::MethodTable table = engine::MethodTable::Of<ServerManager>()
                                               .Add("ConnectCheck", &ServerManager::ConnectCheck)
                                               .Add("ServerSelect", &ServerManager::ServerSelect)
                                               .Add("ConnectSpeed", &ServerManager::ConnectSpeed)
                                               .Add("ConnectToSpeed", &ServerManager::ConnectToSpeed)
                                               .Add("getRegion", &ServerManager::getRegion)
                                               .Add("serverfullAlert", &ServerManager::serverfullAlert)
                                               .Add("serverdisconnectAlert", &ServerManager::serverdisconnectAlert);
  return table;
}
