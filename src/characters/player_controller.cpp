/*
 * Turns an avatar's creation values into a working survivor or zombie and watches over it
 * afterwards. Awake reads the values; Start sets up the side first, then the bot parts, then the
 * owned or remote body, and starts the timers that write the name, load the decorations and run
 * the two checks. Ownership, cached in _mine, decides who may act: a fall or lost ground leads to
 * Dead only on the owner. AnnounceSide stores the local player's side in the round, and the name
 * tag and decoration code read it back to choose what this viewer sees.
 */
#include "characters/player_controller.h"

#include <algorithm>

#include "characters/match_hub.h"
#include "characters/player_ai.h"
#include "characters/player_hp.h"
#include "characters/player_land_checker.h"
#include "characters/player_zombie.h"
#include "core/main_manager.h"
#include "core/static_manager.h"
#include "looks/deco_loader.h"
#include "looks/look_resources.h"
#include "looks/skin_loader.h"
#include "platform/utf8.h"
#include "platform/widgets.h"
#include "profile/character_manager.h"
#include "ui/name_text_3d.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_manager.h"

namespace {

constexpr float kInfoSeconds = 15;
constexpr float kTeamAlertSeconds = 5;
constexpr int kSurvivorControls = 0;
constexpr int kZombieControls = 1;
// player_damage.cpp defines the same value for itself; the two must stay equal, because Dead takes
// this id to mean that nobody gets the kill.
constexpr int kNoKiller = -9;
constexpr int kSitMotion = 2;

// A list that is too short yields an empty value instead of an out-of-range read, so Read needs no
// length check. The empty value is static because a reference to it is returned; other results
// refer into d and live only as long as it does.
const engine::Value& At(const network::CreationData& d, size_t i) {
  static const engine::Value none;
  return i < d.size() ? d[i] : none;
}

// The first `count` code points of the text, malformed bytes replaced.
std::string FirstCodePoints(const std::string& text, size_t count) {
  // Repair comes before decoding so that the offsets belong to the string that is cut. The cut
  // falls at the first code point left out: "añb" with a count of 2 has offsets 0, 1 and 3, so 3
  // bytes remain and the two-byte letter stays whole.
  std::string valid = utf8::ReplaceInvalid(text);
  std::vector<utf8::CodePoint> points = utf8::Decode(valid);
  return points.size() <= count ? valid : valid.substr(0, points[count].offset);
}

// Returns null, after logging, when the resource is missing, so callers must test the result
// before using it.
engine::GameObject* CreateUnder(engine::GameObject& parent, const std::string& path) {
  const engine::Prefab* prefab = parent.world().LoadPrefab(path);
  if (!prefab) {
    engine::LogError("avatar: no resource \"", path, "\"");
    return nullptr;
  }
  return parent.world().Instantiate(*prefab, &parent);
}

bool LocalPlayerHasAvatar() {
  LocalControls* controls = CurrentControls();
  return controls && controls->LocalAvatar();
}

}  // namespace

AvatarCreation AvatarCreation::Read(const network::CreationData& d, bool roomOwned) {
  AvatarCreation c;
  c.zombie = At(d, 0).AsBool();
  c.bot = roomOwned && At(d, 1).AsBool();
  // The name is cut before it is escaped; the other way round, the cut could split an escape
  // sequence. The escaped text may therefore be longer than kMaxNameChars.
  c.name = widgets::EscapeMarkup(FirstCodePoints(At(d, 2).AsString(), kMaxNameChars));
  // The skin count depends on the side, so zombie has to be read first. Index 0 is never chosen:
  // with a count of 10 the skin is held to 1 through 9, and a missing value gives 1.
  int skins = c.zombie ? StaticManager::ZombieSkinCount : StaticManager::HumanSkinCount;
  c.skin = std::clamp(At(d, 3).AsInt(1), 1, skins - 1);
  c.deco = std::clamp(At(d, 4).AsInt(), 0, StaticManager::DecoCount - 1);
  c.decoB = std::clamp(At(d, 5).AsInt(), 0, StaticManager::DecoCount - 1);
  c.grade = std::clamp(At(d, 6).AsInt(), 0, kMaxGrade);
  c.level = std::clamp(At(d, 7).AsInt(1), 1, kMaxLevel);
  c.secret = !c.zombie && At(d, 8).AsBool();
  return c;
}

void Player_Controller::Awake() {
  pv = gameObject().GetComponent<network::NetworkView>();
  // Without a network view the avatar is built from an empty list and counts as not room-owned, so
  // it cannot become a bot.
  creation_ = AvatarCreation::Read(pv ? pv->InstantiationData() : network::CreationData{}, pv && pv->IsRoomObject());
  // Known from creation on, so that the round's counts and its secret-mode charge can read them.
  AI = creation_.bot;
  Secret = creation_.secret;
}

void Player_Controller::Start() {
  // On the first frame, after the level that arrived before it has reset the match.
  _mine = pv && pv->IsMine();
  Invoke("setName", kSetNameDelay);
  LoadSkin();
  // Must precede SetUpZombie, which picks the badge's resource path from Grade.
  Grade = creation_.grade;
  if (creation_.zombie)
    SetUpZombie();
  else
    SetUpSurvivor();
  if (AI) SetUpBot();
  if (_mine)
    SetUpOwned();
  else
    SetUpRemote();
  // The random first delay spreads the checks of avatars created together over half a second.
  // Check1 also renews _mine, which would otherwise keep its value from Start when the master
  // changes.
  InvokeRepeating("Check1", world().Rng().Range(0.0f, 0.5f), kCheckRate);
  // On every client: a bot's ground check goes on wherever its ownership moves.
  InvokeRepeating("CheckLand", kCheckLandRate, kCheckLandRate);
  Invoke("DecoLoad", kDecoLoadDelay);
  match::RoundLog(
      engine::Concat("avatar ", creation_.zombie ? "zombie " : "survivor ", AI ? "bot " : "player ", creation_.name));
}

// False for the master's bots although they are owned there, which keeps the local player's
// alerts, controls and sounds away from them.
bool Player_Controller::LocalPlayers() const { return _mine && !AI; }

void Player_Controller::LoadSkin() {
  if (!skinLoader) return;
  DecoLoader* loaded = skinLoader->SkinLoad(creation_.skin, creation_.zombie, false);
  decoLoader = loaded;
  if (!ani) return;
  CharacterManager* looks = MainManager::Get(&MainManager::Char);
  // The skin's own rig wins, then the character manager's shared one; with neither, the animator's
  // rig is cleared.
  ani->rig = loaded && loaded->avatar ? loaded->avatar : looks ? looks->avatar : engine::Ref<animation::Rig>();
}

void Player_Controller::SetUpZombie() {
  MainManager* mm = match::Hub();
  if (!LocalPlayers()) {
    if (ZombieSound) ZombieSound->Play();
  } else {
    AnnounceSide(PlayerTeam::Zombie, "game_info_zombie", "team_zombie", kZombieControls);
    engine::SetActive(Zombiejewel, false);
  }
  // A bot gets the add-on on every client, not just its owner's, so that a client taking over as
  // master already has it. Another player's zombie has none here, so Zombie may be null.
  if (_mine || AI) {
    if (engine::GameObject* addOn = CreateUnder(gameObject(), kAddZombiePath)) {
      Zombie = addOn->GetComponent<Player_Zombie>();
      if (Zombie) Zombie->PC = this;
    }
  }
  GradeObject = CreateUnder(gameObject(), ZombieGradePath(Grade));
  gameObject().SetLocalScale(engine::Vec3::One() * kZombieScale);
  _team = PlayerTeam::Zombie;
  if (mm && mm->L_Zombie) gameObject().SetParent(mm->L_Zombie.Get());
}

void Player_Controller::SetUpSurvivor() {
  MainManager* mm = match::Hub();
  if (LocalPlayers()) AnnounceSide(PlayerTeam::Human, "game_info_human", "team_human", kSurvivorControls);
  _team = PlayerTeam::Human;
  if (mm && mm->L_Human) gameObject().SetParent(mm->L_Human.Get());
  gameObject().SetLocalScale(engine::Vec3::One() * kHumanScale);
}

void Player_Controller::AnnounceSide(PlayerTeam side, const char* infoKey, const char* teamKey, int controls) {
  MainManager* mm = match::Hub();
  if (!mm) return;
  // setNameView and DecoLoad later read this side to decide what the local player may see. Without
  // a hub the function has already returned and the side stays unset.
  if (RoundState* round = CurrentRound()) round->SetLocalSide(side);
  if (UIManager* ui = match::Interface()) {
    match::Alert(ui->TopInfoText, infoKey, kInfoSeconds);
    match::Alert(ui->AlertText, teamKey, kTeamAlertSeconds);
  }
  if (LocalControls* local = CurrentControls()) local->ShowJoystick(controls);
}

void Player_Controller::SetUpBot() {
  if (engine::GameObject* addOn = CreateUnder(gameObject(), kAddAIPath))
    if (auto* bot = addOn->GetComponent<Player_AI>()) bot->PC = this;
  if (MotionChecker) MotionChecker->SetEnabled(false);
  // As a trigger the capsule reports contacts but no longer collides as a solid body. SetUpRemote
  // does the same for avatars owned elsewhere.
  if (CC) CC->SetTrigger(true);
}

void Player_Controller::SetUpOwned() {
  if (UIManager* ui = match::Interface(); ui && ui->HP) engine::SetActive(ui->HP, true);
}

void Player_Controller::SetUpRemote() {
  if (MotionChecker) MotionChecker->SetEnabled(false);
  engine::SetActive(Land, false);
  if (CC) CC->SetTrigger(true);
  // A kinematic body is not moved by forces or gravity, so local physics does not fight the
  // positions arriving from the owner.
  if (rb) rb->SetKinematic(true);
}

void Player_Controller::setName() {
  PlayerName = creation_.name;
  // Hides the tag of another player's secret survivor; its owner still sees it, and bots are
  // exempt.
  if (NameText && !AI && Secret && !_mine) NameText->Show(false);
  if (NameText) NameText->text = "Lv." + std::to_string(creation_.level) + "\n" + PlayerName;
}

// The order of the tests sets their priority. A false b hides even the local player's tag; then
// the end of the round or being the local player shows it, secret or not. A secret avatar is
// otherwise left as it is, and in a secret round survivors do not see each other's names.
void Player_Controller::setNameView(bool b, bool end) {
  if (!NameText) return;
  if (!b) return NameText->Show(false);
  if (end || LocalPlayers()) return NameText->Show(true);
  if (Secret) return;
  RoundState* round = CurrentRound();
  bool hiddenBySecret =
      round && round->SecretMode() && round->LocalSide() == PlayerTeam::Human && _team == PlayerTeam::Human;
  NameText->Show(!hiddenBySecret);
}

void Player_Controller::DecoLoad() {
  if (!decoLoader) return;
  RoundState* round = CurrentRound();
  bool zombieViewer = round && round->LocalSide() == PlayerTeam::Zombie;
  // Players on the zombie side see survivors with decoration 0 instead of the chosen ones, and the
  // second decoration is skipped too.
  if (zombieViewer && _team == PlayerTeam::Human) {
    decoLoader->DecoLoad(0, decoLoader->FemaleNeedHead, false, false);
    return;
  }
  decoLoader->DecoLoad(creation_.deco, decoLoader->FemaleNeedHead, false, false);
  if (creation_.decoB > 0) decoLoader->DecoLoad(creation_.decoB, false, true, false);
}

void Player_Controller::Check1() {
  _mine = pv && pv->IsMine();
  if (_mine && PlayPhaseRunning()) {
    // The else keeps this to one Dead call per check. The second case catches a bot whose animator
    // has left its "Alive" state while the avatar itself still counts as living.
    if (gameObject().Position().y < kFallDeathHeight)
      Dead("", kNoKiller);
    else if (AI && Alive && ani && !ani->GetBool("Alive"))
      Dead("", kNoKiller);
  }
  if (_team == PlayerTeam::Zombie && ZombieSound && ZombieSound->IsPlaying() && !LocalPlayerHasAvatar())
    ZombieSound->Stop();
  ShowGradeBadge();
}

void Player_Controller::ShowGradeBadge() {
  if (!GradeObject) return;
  // The pose comes from the animator's parameter, not from motionType. The badge is switched only
  // when its state differs from the wanted one, and the owner's jewel stays off when the badge
  // returns.
  bool sitting = ani && ani->GetInteger("MotionType") == kSitMotion;
  bool shown = GradeObject->ActiveSelf();
  if (sitting && shown) {
    GradeObject->SetActive(false);
    engine::SetActive(Zombiejewel, false);
  } else if (!sitting && !shown) {
    GradeObject->SetActive(true);
    if (!_mine) engine::SetActive(Zombiejewel, true);
  }
}

void Player_Controller::CheckLand() {
  // Ownership moves with the master role, so the check runs wherever the avatar is owned now.
  if (!(pv && pv->IsMine())) return;
  engine::Physics& physics = engine::PhysicsOf(world());
  // The ray starts 2 above the avatar and reaches 4 down, so land counts from 2 above its position
  // to 2 below. Starting higher still finds ground when the feet have sunk slightly into it.
  engine::Vec3 from = gameObject().Position() + engine::Vec3{0, 2, 0};
  bool ground = physics.Raycast(from, {0, -1, 0}, 4, physics.GetMask({"Land"})).has_value();
  // Ladders and time outside play also reset the count, so only unbroken misses add up. Six misses
  // are tolerated; the seventh raises checkcount to 7, which is above the limit, and kills.
  if (ground || motionType == AvatarMotion::Ladder || !PlayPhaseRunning()) {
    checkcount = 0;
    return;
  }
  if (++checkcount > kMaxChecksWithoutGround) Dead("", kNoKiller);
}

const engine::MethodTable& Player_Controller::Methods() const {
  // The strings are the names that Invoke, InvokeRepeating and remote calls use, so renaming a
  // method means changing its string and those callers together.
  static const engine::MethodTable table = engine::MethodTable::Of<Player_Controller>()
                                               .Add("setName", &Player_Controller::setName)
                                               .Add("DecoLoad", &Player_Controller::DecoLoad)
                                               .Add("Check1", &Player_Controller::Check1)
                                               .Add("CheckLand", &Player_Controller::CheckLand)
                                               .Add("Deal", &Player_Controller::Deal)
                                               .Add("DeadRepeating", &Player_Controller::DeadRepeating)
                                               .Add("DeadRPC", &Player_Controller::DeadRPC)
                                               .Add("KillAlert", &Player_Controller::KillAlert)
                                               .Add("SpeedUpEffect", &Player_Controller::SpeedUpEffect)
                                               .Add("Emoticon", &Player_Controller::Emoticon)
                                               .Add("throw_smoke", &Player_Controller::throw_smoke)
                                               .Add("throw_fire", &Player_Controller::throw_fire)
                                               .Add("Foot", &Player_Controller::Foot)
                                               .Add("Jumpsound", &Player_Controller::Jumpsound)
                                               .Add("Attacksound", &Player_Controller::Attacksound)
                                               .Add("Attackstartsound", &Player_Controller::Attackstartsound)
                                               .Add("Healsound", &Player_Controller::Healsound)
                                               .Add("Heal2sound", &Player_Controller::Heal2sound)
                                               .Add("Laddersound", &Player_Controller::Laddersound);
  return table;
}
