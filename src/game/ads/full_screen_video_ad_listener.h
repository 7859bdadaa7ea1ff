// Hears the loads of full-screen videos: stores the loaded handle with its listeners installed,
// and on the ready report runs the game's stored full-screen callback (on the main thread only).
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class FullScreenVideoAdListener : public IFullScreenVideoAdListener {
public:
  explicit FullScreenVideoAdListener(ADMgr* service) : example(service) {}
  void OnError(int code, const std::string& message) override;
  void OnFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd> ad) override;
  void OnFullScreenVideoCached() override;
  void OnExpressFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd> ad) override;
  void OnFullScreenVideoCached(std::shared_ptr<FullScreenVideoAd> ad) override;

  ADMgr* example;
};
