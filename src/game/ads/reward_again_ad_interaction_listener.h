// Hears the platform's repeat viewing of a rewarded video (watch again). Like the first viewing,
// except that its close leaves the held handle in place.
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class RewardAgainAdInteractionListener : public IRewardAdInteractionListener {
public:
  explicit RewardAgainAdInteractionListener(ADMgr* service) : example(service) {}
  void OnAdShow() override;
  void OnAdVideoBarClick() override;
  void OnAdClose() override;
  void OnVideoComplete() override;
  void OnVideoSkip() override;
  void OnVideoError() override;
  void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) override;

  ADMgr* example;
};
