// Hears native loads (banner and interstitial share it): the first ad of the Java list goes into
// both native fields of the service.
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class NativeAdListener : public INativeAdListener {
public:
  explicit NativeAdListener(ADMgr* service) : example(service) {}
  void OnError(int code, const std::string& message) override;
  void OnNativeAdLoad(const JavaObject& list, std::shared_ptr<NativeAd> ad) override;

  ADMgr* example;
};
