// The avatar's death as far as the avatar itself goes; damage and kill credit build on it.
#include "characters/player_controller.h"
#include "core/main_manager.h"
#include "match/match_hub.h"

void Player_Controller::Dead(const std::string& killname, int killid) {
  MainManager* mm = match::Hub();
  auto park = [&] {
    if (mm && mm->L_PlayerGC) gameObject().SetParent(mm->L_PlayerGC.Get());
  };
  if (ani && !ani->GetBool("Alive")) park();
  if (!Alive) return;  // an avatar dies once
  Alive = false;
  if (ani) ani->SetBool("Alive", false);
  park();
  match::RoundLog(engine::Concat("avatar ", PlayerName, " died", killid < 0 ? "" : " by " + killname));
  Invoke("DeadDestroy", kDestroyAfterDeath);
}

void Player_Controller::DeadDestroy() {
  if (pv && pv->IsMine()) match::DestroyThroughNetwork(&gameObject());
}
