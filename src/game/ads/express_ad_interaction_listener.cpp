// Reports of shown express ads; see express_ad_interaction_listener.h.
#include "game/ads/express_ad_interaction_listener.h"

#include "game/ads/ad_mgr.h"

void ExpressAdInteractionListener::OnAdViewRenderSucc(ExpressAd*, float, float) {
  example->ReportLine(true, "express OnAdViewRenderSucc,type:" + std::to_string(type), "OnAdViewRenderSucc:" + std::to_string(type));
}

void ExpressAdInteractionListener::OnAdViewRenderError(ExpressAd*, int, const std::string& message) {
  example->ReportLine(true, "express OnAdViewRenderError,type:" + std::to_string(type),
                      "OnAdViewRenderError:" + message + ":" + std::to_string(type));
}

void ExpressAdInteractionListener::OnAdShow(ExpressAd*) {
  example->ReportLine(true, "express OnAdShow,type:" + std::to_string(type), "OnAdShow:" + std::to_string(type));
}

void ExpressAdInteractionListener::OnAdClicked(ExpressAd*) {
  example->ReportLine(true, "express OnAdClicked,type:" + std::to_string(type), "OnAdClicked:" + std::to_string(type));
}

void ExpressAdInteractionListener::OnAdClose(ExpressAd*) {
  example->ReportLine(true, "express OnAdClose,type:" + std::to_string(type), "OnAdClose:" + std::to_string(type));
}

void ExpressAdInteractionListener::onAdRemoved(ExpressAd*) {
  example->ReportLine(true, "express onAdRemoved,type:" + std::to_string(type), "onAdRemoved:" + std::to_string(type));
}
