// Native ad loads; see native_ad_listener.h.
#include "game/ads/native_ad_listener.h"

#include "game/ads/ad_mgr.h"
#include "runtime/core/debug.h"

void NativeAdListener::OnError(int, const std::string& message) {
  Debug::LogError("OnNativeAdError: " + message);
  if (ADMgr::IsMainThread()) example->SetStatus("OnNativeAdError: " + message);
}

void NativeAdListener::OnNativeAdLoad(const JavaObject& list, std::shared_ptr<NativeAd>) {
  Debug::LogError("OnNativeAdLoad: ");
  if (JavaBridge::ListSize(list) > 0) {
    JavaObject first = JavaBridge::ListGet(list, 0);
    example->mBannerAd.Set(first);
    example->mIntersititialAd.Set(first);
  }
  example->Report(false, "OnNativeAdLoad  on main thread: {0}", "OnNativeAdLoad");
}
