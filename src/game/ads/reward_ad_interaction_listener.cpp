// Reports of a shown rewarded video; see reward_ad_interaction_listener.h.
#include "game/ads/reward_ad_interaction_listener.h"

#include "game/ads/ad_mgr.h"

void RewardAdInteractionListener::OnAdShow() { example->Report(false, "rewardVideoAd show  on main thread: {0}", "rewardVideoAd show"); }

void RewardAdInteractionListener::OnAdVideoBarClick() {
  example->Report(false, "rewardVideoAd bar click  on main thread: {0}", "rewardVideoAd bar click");
}

void RewardAdInteractionListener::OnAdClose() {
  example->Report(false, "rewardVideoAd close  on main thread: {0}", "rewardVideoAd close");
  example->rewardAd.Take();
}

void RewardAdInteractionListener::OnVideoComplete() {
  example->Report(false, "rewardVideoAd complete  on main thread: {0}", "rewardVideoAd complete");
}

void RewardAdInteractionListener::OnVideoSkip() { example->Report(false, "rewardVideoAd skip  on main thread: {0}", "rewardVideoAd skip"); }

void RewardAdInteractionListener::OnVideoError() { example->Report(true, "rewardVideoAd error  on main thread: {0}", "rewardVideoAd error"); }

void RewardAdInteractionListener::OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) {
  std::string what = std::string("verify:") + (rewardVerify ? "True" : "False") + " amount:" + std::to_string(rewardAmount) + " name:" + rewardName;
  example->ReportLine(false, "rewardVideoAd " + what + " on main thread: " + ADMgr::MainThreadText(), what);
}
