/*
 * Runs the rewarded video from loading to payout. Awake subscribes to the video's events and asks
 * for the first load, a repeating check shows or hides the buttons, and a tap clears the player's
 * avatar, passes on the master role and starts the video. The reward and close events then meet
 * through onScreen_, RewardEarned and lateRewardDue_, so that either order leads to one payment.
 * Delayed steps are invoked by name and depend on the method table at the end.
 */
#include "profile/ad_manager.h"

#include <algorithm>
#include <exception>

#include "core/main_manager.h"
#include "platform/audio.h"
#include "platform/network.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "profile/info_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_screen_reward.h"

namespace {

// Names passed to Invoke; they must match the entries in Methods().
constexpr const char* kReward = "Reward";
constexpr const char* kLoadVideo = "LoadVideo";

engine::GameObject* LocalAvatar() {
  LocalControls* controls = CurrentControls();
  return controls ? controls->LocalAvatar() : nullptr;
}

// Calls SetActive only on a real change, since RewardCheck comes through here every half second.
// An unset button is ignored.
void Show(const engine::Ref<engine::GameObject>& button, bool on) {
  if (button && button->ActiveSelf() != on) button->SetActive(on);
}

}  // namespace

void ADManager::Awake() {
  const settings::Settings& config = settings::Current();
  appId = config.Get("ads_app_id");
  radId = config.Get("ads_rewarded_unit");
  ads::Service* service = ads::Current();
  if (!service) {
    engine::LogWarning("ads: the world has no ads service; no rewarded videos");
    // rewardVideo stays null from here on, which the other methods check before they use it.
    return;
  }
  service->Initialize(appId);
  rewardVideo = &service->Rewarded();
  // The callbacks hold a checked reference instead of a bare this, so an event that arrives after
  // the component is gone does nothing.
  engine::Ref<ADManager> self(this);
  rewardVideo->onRewarded = [self] {
    if (self) self->HandleRewardBasedVideoRewarded();
  };
  rewardVideo->onClosed = [self] {
    if (self) self->HandleRewardBasedClose();
  };
  rewardVideo->onLoaded = [self] {
    if (self) self->retryDelay_ = kFirstRetry;
  };
  rewardVideo->onFailedToLoad = [self](ads::LoadError) {
    if (self) self->RetryLater();
  };
  LoadVideo();
}

void ADManager::Start() { InvokeRepeating("RewardCheck", kCheckPeriod, kCheckPeriod); }

void ADManager::OnDestroy() {
  // The ads layer outlives the scene; the next scene's manager subscribes anew.
  if (!rewardVideo) return;
  rewardVideo->onRewarded = nullptr;
  rewardVideo->onClosed = nullptr;
  rewardVideo->onLoaded = nullptr;
  rewardVideo->onFailedToLoad = nullptr;
}

void ADManager::LoadVideo() {
  if (rewardVideo && !rewardVideo->IsLoading() && !rewardVideo->IsLoaded()) rewardVideo->Load(radId);
}

void ADManager::RetryLater() {
  // A retry already waiting is left alone, so repeated failures neither stack up loads nor double
  // the delay twice.
  if (IsInvoking(kLoadVideo)) return;
  Invoke(kLoadVideo, retryDelay_);
  // Successive waits are 2, 4, 8, 16, 32 and 64 seconds, then stay at 64 until a successful load
  // resets them to 2.
  retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
}

void ADManager::RewardCheck() {
  UIManager* ui = MainManager::Get(&MainManager::UI);
  if (!ui) return;
  bool loaded = rewardVideo && rewardVideo->IsLoaded();
  if (ui->GamePanel && ui->GamePanel->ActiveSelf()) {
    RoundState* round = CurrentRound();
    // In a match the button waits until the player has no avatar and the ready phase is over.
    bool busy = LocalAvatar() || (round && round->ReadyPhaseRunning());
    Show(GameAD, !busy && loaded);
  } else if (ui->LobyPanel && ui->LobyPanel->ActiveSelf()) {
    Show(LobyAD, loaded);
  }
}

void ADManager::RewardADCall() {
  // Without a video the tap only asks for one: nothing of the player's game is given up for
  // a video that cannot play.
  if (!rewardVideo || !rewardVideo->IsLoaded()) return LoadVideo();
  ADstart();
  Show(LobyAD, false);
  Show(GameAD, false);
  if (engine::GameObject* avatar = LocalAvatar()) {
    network::Client* net = network::Current();
    // Removal through the network comes first; the local destroy is the fallback when there is no
    // client or it declines.
    if (!net || !net->Destroy(avatar)) engine::Destroy(avatar);
  }
  sendMaster();
  if (rewardVideo->Show() == ads::ShowResult::Started) {
    onScreen_ = true;
    lateRewardDue_ = false;  // a late reward of an earlier video is not this one's
    RewardEarned = false;
  }
}

void ADManager::ADstart() {
  ADview = true;
  if (world().App().isIOS) audio::MixerOf(world()).SetListenerVolume(0);
}

void ADManager::sendMaster() {
  network::Client* net = network::Current();
  if (!net || !net->IsMasterClient()) return;
  std::vector<network::Player> others = net->PlayerListOthers();
  int n = static_cast<int>(others.size());
  // With nobody else in the room the role stays where it is.
  if (n == 0) return;
  // Never the first of the list when there is a choice; none past the sixth.
  int index = n == 1 ? 0 : world().Rng().Range(1, n >= 9 ? 6 : n);
  net->SetMasterClient(others[static_cast<size_t>(index)].actorNumber);
}

void ADManager::HandleRewardBasedVideoRewarded() {
  // A reward after the close is paid at once, while one during the video is only noted for the
  // close to pay. With neither flag set the event is ignored, so a repeated late report does not
  // pay twice.
  if (lateRewardDue_) {
    lateRewardDue_ = false;
    Invoke(kReward, kRewardDelay);
  } else if (onScreen_) {
    RewardEarned = true;
  }
}

void ADManager::HandleRewardBasedClose() {
  // Cleared before anything else, so a reward reported from now on can count only through
  // lateRewardDue_.
  onScreen_ = false;
  if (RewardEarned) {
    RewardEarned = false;
    Invoke(kReward, kRewardDelay);
  } else {
    lateRewardDue_ = true;
  }
  ADClose();
}

void ADManager::ADClose() { Invoke("ADClose2", kCloseDelay); }

void ADManager::Reward() {
  int gold = world().Rng().Range(kMinGold, kMaxGoldExclusive);
  // The gold is skipped when there is no InfoManager, but the pop-up still appears.
  if (InfoManager* info = MainManager::Get(&MainManager::Info)) info->addGold(gold);
  ShowScreenReward(UI_ScreenReward::kScreenPath, gold, 0, kPopupSeconds);
}

void ADManager::ADClose2() {
  // Cleared outside the try block, so a failure while restoring sound or loading cannot leave the
  // game believing a video is on screen.
  ADview = false;
  try {
    if (world().App().isIOS)
      audio::MixerOf(world()).SetListenerVolume(prefs::Current().GetFloat("Sound", SoundManager::kDefaultSoundVolume));
    LoadVideo();
  } catch (const std::exception& e) {
    engine::LogWarning("ads: clean-up after the video: ", e.what());
  }
}

void ADManager::OnApplicationPause(bool paused) {
  network::Client* net = network::Current();
  RoundState* round = CurrentRound();
  if (!net) return;
  net->SetDispatchIncoming(!paused);
  // A pause caused by the video itself takes the same path as a resume and gets the 60 second
  // keep-alive, so watching does not run into the short limits below.
  if (!paused || ADview) {
    net->SetKeepAliveInBackground(kKeepAliveVideo);
    // The round clock is taken again from the network time: it stood still meanwhile.
    if (round) round->ResyncClock();
    return;
  }
  bool master = round && round->Master();
  // Having an avatar outranks being master: a playing master gets 2 seconds, a master without an
  // avatar 5, anyone else 10.
  net->SetKeepAliveInBackground(LocalAvatar() ? kKeepAlivePlaying : master ? kKeepAliveMaster : kKeepAliveOther);
}

const engine::MethodTable& ADManager::Methods() const {
  // Built once and shared by all instances. Renaming a method here means changing the string in
  // the matching Invoke or InvokeRepeating call too.
  static const engine::MethodTable table = engine::MethodTable::Of<ADManager>()
                                               .Add("RewardCheck", &ADManager::RewardCheck)
                                               .Add("RewardADCall", &ADManager::RewardADCall)
                                               .Add("Reward", &ADManager::Reward)
                                               .Add("ADClose2", &ADManager::ADClose2)
                                               .Add("LoadVideo", &ADManager::LoadVideo);
  return table;
}
