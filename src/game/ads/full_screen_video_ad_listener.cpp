// Full-screen video loads and their ready report; see full_screen_video_ad_listener.h.
#include "game/ads/full_screen_video_ad_listener.h"

#include "game/ads/ad_controller.h"
#include "game/ads/ad_mgr.h"
#include "game/ads/app_download_listener.h"
#include "game/ads/full_screen_ad_interaction_listener.h"
#include "runtime/core/debug.h"

void FullScreenVideoAdListener::OnError(int, const std::string& message) {
  Debug::LogError(ADMgr::Format("OnFullScreenError: {0}  on main thread: {1}", {message, ADMgr::MainThreadText()}));
  if (ADMgr::callbackOnMainThread && ADMgr::IsMainThread()) example->SetStatus("OnFullScreenError: " + message);
}

void FullScreenVideoAdListener::OnFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd> ad) {
  if (!ad) return;
  auto info = ad->GetMediaExtraInfo();
  Debug::Log("OnFullScreenAdLoad info:  expireTimestamp=" + info["expireTimestamp"] +
             ",materialMetaIsFromPreload=" + info["materialMetaIsFromPreload"]);
  Debug::Log(ADMgr::Format("OnFullScreenAdLoad  on main thread: {0}", {ADMgr::MainThreadText()}));
  if (ADMgr::IsMainThread()) example->SetStatus("OnFullScreenAdLoad");
  bool main = ADMgr::callbackOnMainThread;
  ad->SetFullScreenVideoAdInteractionListener(std::make_shared<FullScreenAdInteractionListener>(example), main);
  ad->SetDownloadListener(std::make_shared<AppDownloadListener>(example), main);
  example->fullScreenVideoAd.Set(std::move(ad));
}

void FullScreenVideoAdListener::OnFullScreenVideoCached() {
  Debug::Log(ADMgr::Format("OnFullScreenVideoCached  on main thread: {0}", {ADMgr::MainThreadText()}));
  if (!ADMgr::IsMainThread() || !example->adController) return;
  // Taken out before it runs, so a callback that asks for the next video keeps its own.
  CallBack full = std::move(example->adController->callBack_full);
  example->adController->callBack_full = nullptr;
  if (full) full();
}

void FullScreenVideoAdListener::OnExpressFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd>) {}

void FullScreenVideoAdListener::OnFullScreenVideoCached(std::shared_ptr<FullScreenVideoAd>) {
  Debug::Log(ADMgr::Format("OnFullScreenVideoCached FullScreenVideoAd ad  on main thread: {0}", {ADMgr::MainThreadText()}));
}
