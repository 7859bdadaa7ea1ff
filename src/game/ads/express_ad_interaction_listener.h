// Hears a shown express ad (0 feed, 1 banner or interstitial): render, show, click, close and
// removal; each is logged at error level and put in the status text with the kind.
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class ExpressAdInteractionListener : public IExpressAdInteractionListener {
public:
  ExpressAdInteractionListener(ADMgr* service, int kind) : example(service), type(kind) {}
  void OnAdViewRenderSucc(ExpressAd* ad, float width, float height) override;
  void OnAdViewRenderError(ExpressAd* ad, int code, const std::string& message) override;
  void OnAdShow(ExpressAd* ad) override;
  void OnAdClicked(ExpressAd* ad) override;
  void OnAdClose(ExpressAd* ad) override;
  void onAdRemoved(ExpressAd* ad) override;

  ADMgr* example;
  int type;
};
