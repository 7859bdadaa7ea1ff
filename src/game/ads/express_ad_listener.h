// Hears the loads of express ads of one kind (0 feed, 1 banner, 2 interstitial) and keeps the
// first ad of a load in the service's field of that kind; a banner is shown at once.
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class ExpressAdListener : public IExpressAdListener {
public:
  // Writes "ExpressAdListener" into the status text when made on the main thread.
  ExpressAdListener(ADMgr* service, int kind);
  void OnError(int code, const std::string& message) override;
  void OnExpressAdLoad(std::vector<std::shared_ptr<ExpressAd>> ads) override;

  ADMgr* example;
  int type;
};
