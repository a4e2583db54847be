/*
 * Holds the application identifier and the scripted outcomes that RewardedVideo reads at each
 * accepted load; a load that is invalid still uses up one outcome.
 */
#include "platform/ads.h"

namespace ads {

Service::Service(engine::World& world, Timing timing) : world_(world), timing_(timing) {}

void Service::Initialize(const std::string& appId) {
  if (appId.empty()) engine::LogWarning("ads: no application identifier; videos will not load");
  appId_ = appId;
}

Outcome Service::NextOutcome() {
  if (script_.empty()) return Outcome::Rewarded;
  Outcome next = script_.front();
  script_.pop_front();
  return next;
}

Service* Current() {
  engine::World* w = engine::World::CurrentOrNull();
  return w ? w->GetService<Service>() : nullptr;
}

}  // namespace ads
