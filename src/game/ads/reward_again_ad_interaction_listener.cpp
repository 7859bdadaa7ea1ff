// Reports of a rewarded video's repeat viewing; see reward_again_ad_interaction_listener.h.
#include "game/ads/reward_again_ad_interaction_listener.h"

#include "game/ads/ad_mgr.h"

void RewardAgainAdInteractionListener::OnAdShow() {
  example->Report(false, "again rewardVideoAd show  on main thread: {0}", "again rewardVideoAd show");
}

void RewardAgainAdInteractionListener::OnAdVideoBarClick() {
  example->Report(false, "again rewardVideoAd bar click  on main thread: {0}", "again rewardVideoAd bar click");
}

void RewardAgainAdInteractionListener::OnAdClose() {}

void RewardAgainAdInteractionListener::OnVideoComplete() {
  example->Report(false, "again rewardVideoAd complete  on main thread: {0}", "again rewardVideoAd complete");
}

void RewardAgainAdInteractionListener::OnVideoSkip() {
  example->Report(false, "again rewardVideoAd skip  on main thread: {0}", "again rewardVideoAd skip");
}

void RewardAgainAdInteractionListener::OnVideoError() {
  example->Report(true, "again rewardVideoAd error  on main thread: {0}", "again rewardVideoAd error");
}

void RewardAgainAdInteractionListener::OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) {
  std::string what = std::string("verify:") + (rewardVerify ? "True" : "False") + " amount:" + std::to_string(rewardAmount) + " name:" + rewardName;
  example->ReportLine(false, "again rewardVideoAd " + what + " on main thread: " + ADMgr::MainThreadText(), "again " + what);
}
