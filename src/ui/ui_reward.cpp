/*
 * Builds the pooled world pop-up in code, then fills, raises and parks it. BuildWorldReward
 * creates the parts and links them to UI_Reward; each setReward rewrites both amounts and restarts
 * Exe, which ends by handing the object back through ReturnToPool.
 */
#include "ui/ui_reward.h"

#include <string>

#include "core/main_manager.h"
#include "ui/name_tag_view.h"
#include "ui/ui_screen_reward.h"

namespace {

constexpr const char* kRoutine = "Exe";
constexpr float kPartGap = 0.25f;  // the experience part stands below the gold part

void SetAmount(engine::GameObject* part, NameText3D* text, int amount) {
  if (part) part->SetActive(amount > 0);
  if (text) text->text = "x" + std::to_string(amount);
}

NameText3D& BuildPart(engine::GameObject& root, const char* name, float y, engine::Vec3 colour) {
  engine::GameObject& part = root.world().CreateObject(name, &root);
  part.SetLocalPosition({0, y, 0});
  engine::GameObject& label = root.world().CreateObject(std::string(name) + "Text", &part);
  auto& text = label.AddComponent<NameText3D>();
  text.colour = colour;
  DrawNameTag(text);
  return text;
}

}  // namespace

void UI_Reward::setReward(int coin, int exp) {
  SetAmount(Coin.Get(), CoinText.Get(), coin);
  SetAmount(Exp.Get(), ExpText.Get(), exp);
  // A rise still running must stop first: two would double the speed, and the older one would park
  // the pop-up early.
  StopRoutine(kRoutine);
  StartRoutine(kRoutine, Exe());
  RestartGainSound(AS.Get());
}

engine::Routine UI_Reward::Exe() {
  float t = kRiseSeconds;
  const float h = static_cast<float>(engine::World::kFixedDeltaTime);
  while (t > 0) {
    // Moves on from the current local position, about 1.19 units in all (1.7 s at 0.7); nothing
    // here resets the starting height.
    gameObject().SetLocalPosition(gameObject().LocalPosition() + engine::Vec3{0, kRiseSpeed * h, 0});
    gameObject().SetRotation(engine::Quat::Identity());
    t -= h;
    co_await engine::NextPhysicsStep();
  }
  ReturnToPool();
}

void UI_Reward::ReturnToPool() {
  if (engine::GameObject* pool = MainManager::Get(&MainManager::GC_UIReward)) gameObject().SetParent(pool);
  gameObject().SetActive(false);
}

void BuildWorldReward(engine::GameObject& root) {
  auto& reward = root.AddComponent<UI_Reward>();
  NameText3D& coin = BuildPart(root, "Coin", kPartGap, {1, 0.85f, 0.2f});
  NameText3D& exp = BuildPart(root, "Exp", 0, {0.4f, 0.9f, 1});
  // BuildPart returns the text, whose object is a child of the part, so the part to switch on and
  // off is its parent.
  reward.Coin = coin.gameObject().Parent();
  reward.Exp = exp.gameObject().Parent();
  reward.CoinText = &coin;
  reward.ExpText = &exp;
  auto& sound = root.AddComponent<audio::Source>();
  sound.playOnStart = false;
  sound.clip = audio::MixerOf(root.world()).LoadClip("Sound/UpgradeSucessSound");
  reward.AS = &sound;
}
