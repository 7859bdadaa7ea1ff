// Rewarded video loads and their ready report; see reward_video_ad_listener.h.
#include "game/ads/reward_video_ad_listener.h"

#include "game/ads/ad_controller.h"
#include "game/ads/ad_mgr.h"
#include "game/ads/app_download_listener.h"
#include "game/ads/reward_ad_interaction_listener.h"
#include "game/ads/reward_again_ad_interaction_listener.h"
#include "runtime/core/debug.h"

void RewardVideoAdListener::OnError(int, const std::string& message) {
  Debug::LogError(ADMgr::Format("OnRewardError: {0}  on main thread: {1}", {message, ADMgr::MainThreadText()}));
  if (!ADMgr::IsMainThread()) return;
  example->SetStatus("OnRewardError: " + message);
  if (example->adController) example->adController->VideoError();
}

void RewardVideoAdListener::OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) {
  if (!ad) return;
  auto info = ad->GetMediaExtraInfo();
  // Both entries are expected; one that is missing prints as empty.
  Debug::Log("OnRewardVideoAdLoad info:  expireTimestamp=" + info["expireTimestamp"] +
             ",materialMetaIsFromPreload=" + info["materialMetaIsFromPreload"]);
  Debug::Log(ADMgr::Format("OnRewardVideoAdLoad on main thread: {0}", {ADMgr::MainThreadText()}));
  if (ADMgr::IsMainThread()) example->SetStatus("OnRewardVideoAdLoad");
  bool main = ADMgr::callbackOnMainThread;
  ad->SetRewardAdInteractionListener(std::make_shared<RewardAdInteractionListener>(example), main);
  ad->SetAgainRewardAdInteractionListener(std::make_shared<RewardAgainAdInteractionListener>(example), main);
  ad->SetDownloadListener(std::make_shared<AppDownloadListener>(example), main);
  example->rewardAd.Set(std::move(ad));
}

void RewardVideoAdListener::OnRewardVideoCached() {
  Debug::Log(ADMgr::Format("OnRewardVideoCached  on main thread: {0}", {ADMgr::MainThreadText()}));
  if (!ADMgr::IsMainThread()) return;
  example->SetStatus("OnRewardVideoCached");
  if (example->adController) example->adController->RewardVideoCached();
}

void RewardVideoAdListener::OnExpressRewardVideoAdLoad(std::shared_ptr<RewardVideoAd>) {}

void RewardVideoAdListener::OnRewardVideoCached(std::shared_ptr<RewardVideoAd>) {
  Debug::Log(ADMgr::Format("OnRewardVideoCached RewardVideoAd ad on main thread: {0}", {ADMgr::MainThreadText()}));
}
