// Hears the loads of rewarded videos: stores the loaded handle with its listeners installed, and
// hands the ready report and load errors to the ad facade (on the main thread only).
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class RewardVideoAdListener : public IRewardVideoAdListener {
public:
  explicit RewardVideoAdListener(ADMgr* service) : example(service) {}
  void OnError(int code, const std::string& message) override;
  void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) override;
  void OnRewardVideoCached() override;
  void OnExpressRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) override;
  void OnRewardVideoCached(std::shared_ptr<RewardVideoAd> ad) override;

  ADMgr* example;
};
