#pragma once
// The rewarded video: a watch-ad button in the lobby and one in the match screen (while the
// player has no avatar), shown only while a video is ready; a watched video pays 290 to 529
// gold with a screen pop-up. Before the video covers the game the avatar is removed and the
// master role handed on; the background keep-alive follows what the player is doing.
//
// The ads layer's events may come in either order: the reward is paid once, whether it is
// reported before or after the close. A failed load is retried with a growing delay.
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

class ADManager : public engine::Component {
 public:
  static constexpr int kMinGold = 290;
  static constexpr int kMaxGoldExclusive = 530;
  static constexpr float kPopupSeconds = 2.0f;
  static constexpr double kRewardDelay = 0.2;
  static constexpr double kCloseDelay = 0.25;
  static constexpr double kCheckPeriod = 0.5;
  static constexpr double kFirstRetry = 2;  // seconds after the first failed load
  static constexpr double kLongestRetry = 64;
  static constexpr double kKeepAliveVideo = 60;
  static constexpr double kKeepAlivePlaying = 2;
  static constexpr double kKeepAliveMaster = 5;
  static constexpr double kKeepAliveOther = 10;

  bool ADview = false;                        // a video is on screen (until ADClose2)
  engine::Ref<engine::GameObject> LobyAD;     // the lobby's watch-ad button; set by the scene
  engine::Ref<engine::GameObject> GameAD;     // the match panel's watch-ad button
  ads::RewardedVideo* rewardVideo = nullptr;  // the ads layer's rewarded-video object
  std::string appId;                          // setting "ads_app_id"
  std::string radId;                          // setting "ads_rewarded_unit"
  bool RewardEarned = false;                  // the video on screen has reported its reward

  // Initialises the ads layer, subscribes to the video's events and loads the first video.
  void Awake() override;
  // RewardCheck every 0.5 s.
  void Start() override;
  void OnDestroy() override;
  // Paused: incoming messages held, keep-alive by what the player does. Resumed: released,
  // keep-alive 60 s and the round clock taken again from the network time.
  void OnApplicationPause(bool paused) override;

  // Each button shows exactly while a video is ready and the player may watch it.
  void RewardCheck();
  // Both buttons' click handler. With nothing loaded it only asks for a video.
  void RewardADCall();
  // Master only: hands the master role to another player before the video covers the game.
  void sendMaster();
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedClose();
  // Pays the gold and shows the pop-up.
  void Reward();
  void ADClose2();
  // Asks for a video unless one is loading or loaded.
  void LoadVideo();

  const engine::MethodTable& Methods() const override;

 private:
  void ADstart();
  void ADClose();
  void RetryLater();

  bool onScreen_ = false;       // our video is showing: its events are ours
  bool lateRewardDue_ = false;  // closed without the reward, which may still be reported
  double retryDelay_ = kFirstRetry;
};
