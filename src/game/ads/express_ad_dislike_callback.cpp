// Dislike choices on express banners and feed ads; see express_ad_dislike_callback.h.
#include "game/ads/express_ad_dislike_callback.h"

#include "game/ads/ad_mgr.h"
#include "sdk/ad_platform.h"

void ExpressAdDislikeCallback::OnSelected(int, const std::string& reason, bool) {
  example->ReportLine(true, "express dislike OnSelected:" + reason, "ExpressAdDislikeCallback OnSelected:" + std::to_string(type));
  Guarded<std::shared_ptr<ExpressAd>>* held = type == 1 ? &example->mExpressBannerAd : type == 0 ? &example->mExpressFeedad : nullptr;
  if (!held) return;
  if (std::shared_ptr<ExpressAd> ad = held->Take()) AdPlatform::Instance().nativeAdManager().DestoryExpressAd(ad->handle());
}

void ExpressAdDislikeCallback::OnCancel() {
  example->ReportLine(true, "express dislike OnCancel", "ExpressAdDislikeCallback cancle:" + std::to_string(type));
}

void ExpressAdDislikeCallback::OnShow() {
  example->ReportLine(true, "express dislike OnShow", "ExpressAdDislikeCallback OnShow:" + std::to_string(type));
}
