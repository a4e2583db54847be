/*
 * Keeps the screen awake, picks the logo by device language, drops a live connection and loads the
 * profanity filter if it is not ready, while a delayed call runs down to scene 1.
 */
#include "core/logo.h"

#include "platform/network.h"
#include "platform/profanity.h"

void Logo::Awake() { world().App().sleepTimeout = engine::Application::kSleepNever; }

void Logo::Start() {
  bool korean = world().App().systemLanguage == engine::SystemLanguage::Korean;
  if (tLogo) tLogo->SetSpriteName(korean ? logo1 : logo2);
  if (network::Client* net = network::Current(); net && net->IsConnected()) net->Disconnect();
  Invoke("scene", kSceneDelay);
  if (!profanity::IsReady()) {
    if (const engine::Prefab* filter = engine::Resources::Load("BWF"))
      world().Instantiate(*filter);
    else
      engine::LogError("resource BWF is missing: chat and names go unfiltered");
  }
}

void Logo::scene() { world().LoadScene(1); }

const engine::MethodTable& Logo::Methods() const {
  // The name must match the string that Start passes to Invoke.
  static const engine::MethodTable table = engine::MethodTable::Of<Logo>().Add("scene", &Logo::scene);
  return table;
}
