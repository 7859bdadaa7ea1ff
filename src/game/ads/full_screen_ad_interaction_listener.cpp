// Reports of a shown full-screen video; see full_screen_ad_interaction_listener.h.
#include "game/ads/full_screen_ad_interaction_listener.h"

#include "game/ads/ad_mgr.h"

void FullScreenAdInteractionListener::OnAdShow() {
  example->Report(false, "fullScreenVideoAd show  on main thread: {0}", "fullScreenVideoAd show");
}

void FullScreenAdInteractionListener::OnAdVideoBarClick() {
  example->Report(false, "fullScreenVideoAd bar click  on main thread: {0}", "fullScreenVideoAd bar click");
}

void FullScreenAdInteractionListener::OnAdClose() {
  example->Report(false, "fullScreenVideoAd close  on main thread: {0}", "fullScreenVideoAd close");
  example->fullScreenVideoAd.Take();
}

void FullScreenAdInteractionListener::OnVideoComplete() {
  example->Report(false, "fullScreenVideoAd complete  on main thread: {0}", "fullScreenVideoAd complete");
}

void FullScreenAdInteractionListener::OnSkippedVideo() {
  example->Report(false, "fullScreenVideoAd OnSkippedVideo  on main thread: {0}", "fullScreenVideoAd skipped");
}

void FullScreenAdInteractionListener::OnVideoError() {
  example->Report(false, "fullScreenVideoAd OnVideoError  on main thread: {0}", "fullScreenVideoAd OnVideoError");
}
