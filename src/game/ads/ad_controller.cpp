// The ad facade: network test, stored callbacks, the two routines; see ad_controller.h.
#include "game/ads/ad_controller.h"

#include "game/ads/ad_mgr.h"
#include "game/ui/tips_mgr.h"
#include "runtime/platform/network_reachability.h"
#include "runtime/scene/scene_object.h"

namespace {
void ShowTip(const std::string& text) {
  if (TipsMgr* tips = TipsMgr::Instance()) tips->ShowErrorMes(text);
}
}  // namespace

void ADController::OnCreate() { adMgr = gameObject().GetComponent<ADMgr>(); }

bool ADController::GetNetWork() { return NetworkReachability::Current() != NetworkReachabilityState::NotReachable; }

bool ADController::GetIsLoading() {
  if (isStarLoadAd) {
    ShowTip("正在加载广告中");
    return true;
  }
  return false;
}

bool ADController::BeginRequest(CallBack& stored, CallBack callback) {
  isStarLoadAd = false;
  if (!GetNetWork()) {
    ShowTip("当前设备无网络连接，请检查网络");
    return false;
  }
  // The loading flag was cleared just above, so this never refuses; a new request replaces the
  // pending one of its kind.
  if (GetIsLoading()) return false;
  stored = std::move(callback);
  StopRoutine("isLoadAdTime");
  StartRoutine("isLoadAdTime", isLoadAdTime());
  return true;
}

void ADController::LoadFullScreenAd(CallBack callback) {
  if (!BeginRequest(callBack_full, std::move(callback))) return;
  isStarLoadAd = true;
  if (adMgr) adMgr->LoadFullScreenVideoAd();
}

void ADController::LoadRewardAd(CallBack callback) {
  if (!BeginRequest(callBack_reward, std::move(callback))) return;
  // Unlike the full-screen request, the load is asked before the loading flag is set.
  if (adMgr) adMgr->LoadRewardAd();
  isStarLoadAd = true;
}

void ADController::FullVideoCached(bool isShow) {
  isStarLoadAd = false;
  if (isShow && adMgr) adMgr->ShowFullScreenVideoAd();
}

void ADController::RewardVideoCached() {
  // Taken out before it runs: the game's callback may ask for another video, which stores a new
  // one that must survive.
  CallBack reward = std::move(callBack_reward);
  callBack_reward = nullptr;
  if (reward) reward();
  isStarLoadAd = false;
  if (adMgr) adMgr->ShowRewardAd();
}

void ADController::VideoError() {
  StopRoutine("VideoErrorShow");
  StartRoutine("VideoErrorShow", VideoErrorShow());
}

Routine ADController::VideoErrorShow() {
  co_await WaitSeconds{0.5f};
  ShowTip("广告加载失败");
  isStarLoadAd = false;
}

Routine ADController::isLoadAdTime() {
  co_await WaitSeconds{10.0f};
  isStarLoadAd = false;
}

void ADController::LoadExpressBannerAd() {
  if (adMgr) adMgr->LoadExpressBannerAd();
}

void ADController::ShowExpressBannerAd() {
  if (TipsMgr* tips = TipsMgr::Instance()) tips->isLoadBanner = true;
  if (adMgr) adMgr->ShowExpressBannerAd();
}
