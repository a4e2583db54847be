/*
 * Keeps gold, level and experience in the encrypted store: getters read it on each call and
 * setters write it back. addGold and addExp change a value, save through SaveProgress and update
 * the lobby display, while addLevel and setExp leave saving to their caller. Awake fills BlockList
 * and schedules LoadInfo, which shows the stored values. The experience bar is a routine that
 * replays a gain already stored.
 */
#include "profile/info_manager.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/prefs.h"
#include "profile/block_list_text.h"
#include "profile/encrypted_prefs.h"

namespace {

// Profile sums are done in 64 bits and held to the int range, so that a tampered or huge
// stored value cannot overflow.
int ClampToInt(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

}  // namespace

const engine::MethodTable& InfoManager::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<InfoManager>()
                                               .Add("LoadInfo", &InfoManager::LoadInfo)
                                               .Add("SelectSlotChange", &InfoManager::SelectSlotChange)
                                               .Add("Nick", &InfoManager::Nick)
                                               .Add("Nickchange", &InfoManager::Nickchange);
  return table;
}

void InfoManager::Awake() {
  Invoke("LoadInfo", 0.1);
  // Cleared first, so that running Awake again does not list names twice. A profile without a
  // saved "Block" starts with GM blocked.
  BlockList.clear();
  for (auto& name : block_list_text::Split(Prefs().GetString("Block", "GM"))) BlockList.push_back(name);
}

// Install creates the store on first use and finds it afterwards; the getters therefore throw
// ConfigError while the key setting or the IV resource is missing.
EncryptedPrefs& InfoManager::Prefs() const { return EncryptedPrefs::Install(world()); }

prefs::Store& InfoManager::PlainStore() const {
  auto* store = world().GetService<prefs::Store>();
  if (!store) throw std::logic_error("the world has no key-value store");
  return *store;
}

int InfoManager::getGold() const { return Prefs().GetInt("Coin", 0); }

void InfoManager::addGold(int adds) {
  // Summed in 64 bits: 2147483000 + 1000 gives 2147484000, which is stored as 2147483647 instead
  // of overflowing.
  int gold = ClampToInt(static_cast<std::int64_t>(getGold()) + adds);
  Prefs().SetInt("Coin", gold);
  SaveProgress();
  ShowGold(gold);
}

int InfoManager::getLevel() const { return Prefs().GetInt("Level", 1); }
void InfoManager::addLevel(int l) { Prefs().SetInt("Level", ClampToInt(static_cast<std::int64_t>(getLevel()) + l)); }
int InfoManager::getExp() const { return Prefs().GetInt("Exp", 0); }
void InfoManager::setExp(int e) { Prefs().SetInt("Exp", e); }
int InfoManager::nextExp(int lv) { return ClampToInt(static_cast<std::int64_t>(lv) * 20 + 50); }

void InfoManager::addExp(int e) {
  // Stopped before the values change, because a running animation reads the stored level when its
  // bar fills.
  StopRoutine(kExpBarRoutine);
  int a = getExp();
  int b = getLevel();
  std::int64_t sum = static_cast<std::int64_t>(a) + e;
  // With 60 points at level 1 the threshold is 1 * 20 + 50 = 70, so a gain of 25 makes 85: level 2
  // with 0 points, the other 15 dropped.
  if (sum >= nextExp(b)) {
    addLevel(1);
    sum = 0;
  }
  setExp(ClampToInt(sum));
  // Started after both writes but with the values from before them: the routine climbs from a at
  // level b and reads the new level from the store.
  StartRoutine(kExpBarRoutine, LoadLevelExpView({e, a, b}));
  // Saved here too: a round pays addGold first, and an app killed before the next save
  // would otherwise lose this experience and level.
  SaveProgress();
}

void InfoManager::SaveProgress() {
  // Logged only once the file is in place: what a crash after this line may not lose.
  if (Prefs().Save()) engine::LogInfo("profile: saved gold ", getGold(), ", level ", getLevel(), ", exp ", getExp());
}

engine::Routine InfoManager::LoadLevelExpView(engine::ValueList o) {
  // 64 bits: the start values come from the store and may be anything.
  std::int64_t addexp = o.size() > 0 ? o[0].AsInt() : 0;
  std::int64_t lastexp = o.size() > 1 ? o[1].AsInt() : 0;
  std::int64_t Level = o.size() > 2 ? o[2].AsInt() : 1;
  // Never 0, as no whole Level gives Level * 20 = -50, so the division below is always defined.
  std::int64_t n = Level * 20 + 50;
  for (;;) {
    if (addexp <= 0) co_return;
    --addexp;
    ++lastexp;
    if (lastexp >= n) {  // the bar has filled: show the empty bar of the stored new level
      // Ends the loop on its next pass, after the empty bar has been shown. For {25, 60, 1} the
      // bar shows 61 to 69 of 70, then 0 of 90 at level 2.
      addexp = 0;
      lastexp = 0;
      ++Level;
      n = nextExp(getLevel());
    }
    ShowLevelExp(static_cast<float>(static_cast<double>(lastexp) / static_cast<double>(n)), Level);
    co_await engine::NextPhysicsStep();
  }
}

void InfoManager::SaveBlockList() {
  Prefs().SetString("Block", block_list_text::Join(BlockList));
  Prefs().Save();
}

void InfoManager::setName(const std::string& s) {
  PlayerName = s;
  Prefs().SetString("Name", s);
  Prefs().Save();
}

// ShopManager writes the same entries through its own Key function, so both must spell the keys
// alike.
std::string InfoManager::SlotKey(const char* humanWord, const char* zombieWord, int slot, bool zombie) {
  return (zombie ? zombieWord : humanWord) + std::to_string(slot);
}

int InfoManager::getSlotChar(int slot, bool zombie) const {
  return Prefs().GetInt(SlotKey("HumanCharacter", "ZombieCharacter", slot, zombie), slot == 1 ? 1 : 0);
}

int InfoManager::getSlotDeco(int slot, bool zombie) const {
  return Prefs().GetInt(SlotKey("HumanDeco", "ZombieDeco", slot, zombie), 0);
}

int InfoManager::getSlotDecoB(int slot, bool zombie) const {
  return Prefs().GetInt(SlotKey("HumanDecoB", "ZombieDecoB", slot, zombie), 0);
}

int InfoManager::getSlotGrade(int slot, bool zombie) const {
  return Prefs().GetInt(SlotKey("HumanGrade", "ZombieGrade", slot, zombie), 0);
}

std::vector<std::string> InfoManager::getSplit(const std::string& s) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // The piece after the last colon is added below the loop, so "a::b" gives "a", "" and "b", and
  // "a:" gives "a" and "".
  for (size_t colon; (colon = s.find(':', start)) != std::string::npos; start = colon + 1)
    pieces.push_back(s.substr(start, colon - start));
  pieces.push_back(s.substr(start));
  return pieces;
}
