// Splash loads and splash interaction; see splash_ad_listener.h.
#include "game/ads/splash_ad_listener.h"

#include "game/ads/ad_mgr.h"
#include "game/ads/app_download_listener.h"
#include "runtime/core/debug.h"
#include "sdk/ad_handles.h"

void SplashAdListener::OnError(int code, const std::string& message) {
  Debug::Log("splash load OnError:" + std::to_string(code) + ":" + message + " on main thread: " + ADMgr::MainThreadText());
  if (ADMgr::IsMainThread()) example->SetStatus("OnError:" + std::to_string(code) + ":" + message);
  example->splashAd.Take();
}

void SplashAdListener::OnSplashAdLoad(std::shared_ptr<SplashAd> ad) {
  example->splashAd.Set(ad);
  Debug::Log(ADMgr::Format("splash load OnSuccess:  on main thread: {0}", {ADMgr::MainThreadText()}));
  if (ADMgr::IsMainThread()) example->SetStatus("OnLoad");
  if (!ad) return;
  bool main = ADMgr::callbackOnMainThread;
  ad->SetSplashInteractionListener(std::make_shared<SplashAdInteractionListener>(example, activity, splashAdManager), main);
  if (ad->GetInteractionType() == INTERACTION_TYPE_DOWNLOAD) {
    Debug::Log("splash is download type ");
    ad->SetDownloadListener(std::make_shared<AppDownloadListener>(example), main);
  }
  if (splashAdManager && activity) {
    if (ADMgr::IsMainThread()) example->SetStatus("Splash OnLoad");
    if (!ADMgr::CallJavaMethod(splashAdManager, ADMgr::kShowSplash, ADMgr::kShowSplashSignature, {activity, ad->handle()}))
      Debug::LogError("splash: the Java splash manager could not show the splash");
  }
}

void SplashAdListener::OnTimeout() { Debug::Log(ADMgr::Format("splash OnTimeout  on main thread: {0}", {ADMgr::MainThreadText()})); }

void SplashAdListener::SplashAdInteractionListener::OnAdClicked(int type) {
  Debug::Log(ADMgr::Format("splash Ad OnAdClicked type {0}   on main thread: {1}", {std::to_string(type), ADMgr::MainThreadText()}));
  if (ADMgr::IsMainThread()) example->SetStatus("Splash OnAdClicked");
  // A download-type splash stays up after a click, so the download can go on.
  if (type != INTERACTION_TYPE_DOWNLOAD) DestorySplash();
}

void SplashAdListener::SplashAdInteractionListener::OnAdShow(int) {
  example->Report(false, "splash Ad OnAdShow  on main thread: {0}", "Splash OnAdShow");
}

void SplashAdListener::SplashAdInteractionListener::OnAdSkip() {
  example->Report(false, "splash Ad OnAdSkip  on main thread: {0}", "Splash OnAdSkip");
  DestorySplash();
}

void SplashAdListener::SplashAdInteractionListener::OnAdTimeOver() {
  example->Report(false, "splash Ad OnAdTimeOver  on main thread: {0}", "Splash OnAdTimeOver");
  DestorySplash();
}

void SplashAdListener::SplashAdInteractionListener::OnAdClose() {
  example->Report(false, "splash Ad OnAdClose  on main thread: {0}", "OnAdClose");
  DestorySplash();
}

void SplashAdListener::SplashAdInteractionListener::DestorySplash() {
  Debug::Log(ADMgr::Format("Destory Splash  on main thread: {0}", {ADMgr::MainThreadText()}));
  if (!splashAdManager || !activity) return;
  if (ADMgr::IsMainThread()) example->SetStatus("Splash destorySplashView");
  if (!ADMgr::CallJavaMethod(splashAdManager, ADMgr::kDestorySplash, ADMgr::kDestorySplashSignature, {activity}))
    Debug::LogError("splash: the Java splash manager could not take the splash view down");
}
