// Express ad loads by kind; see express_ad_listener.h.
#include "game/ads/express_ad_listener.h"

#include "game/ads/ad_controller.h"
#include "game/ads/ad_mgr.h"
#include "game/ads/app_download_listener.h"
#include "game/ads/express_ad_interaction_listener.h"
#include "runtime/core/debug.h"

ExpressAdListener::ExpressAdListener(ADMgr* service, int kind) : example(service), type(kind) {
  if (ADMgr::IsMainThread()) example->SetStatus("ExpressAdListener");
}

void ExpressAdListener::OnError(int, const std::string& message) {
  Debug::LogError("onExpressAdError: " + message);
  if (ADMgr::IsMainThread()) example->SetStatus("onExpressAdError");
}

void ExpressAdListener::OnExpressAdLoad(std::vector<std::shared_ptr<ExpressAd>> ads) {
  Debug::LogError("OnExpressAdLoad");
  if (ADMgr::IsMainThread()) example->SetStatus("OnExpressAdLoad");
  Debug::LogError("OnExpressAdLoad+banner" + std::to_string(type));
  if (ads.empty() || !ads.front()) return;
  std::shared_ptr<ExpressAd> ad = ads.front();
  switch (type) {
    case 1: {
      example->mExpressBannerAd.Set(ad);
      // The banner is shown from whatever thread delivered the load; the facade and the tips
      // service belong to the main thread, so off it the show waits for the next tick there.
      ADMgr* service = example;
      service->RunOnMainThread([service] {
        if (service->adController) service->adController->ShowExpressBannerAd();
      });
      break;
    }
    case 2: example->mExpressInterstitialAd.Set(ad); break;
    case 0:
      example->mExpressFeedad.Set(ad);
      ad->SetExpressInteractionListener(std::make_shared<ExpressAdInteractionListener>(example, 0), ADMgr::callbackOnMainThread);
      ad->SetDownloadListener(std::make_shared<AppDownloadListener>(example));
      break;
    default: break;
  }
}
