// Hears a shown rewarded video: show, bar click, close (which drops the held handle), complete,
// skip, error and reward verification; each is logged and put in the status text.
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class RewardAdInteractionListener : public IRewardAdInteractionListener {
public:
  explicit RewardAdInteractionListener(ADMgr* service) : example(service) {}
  void OnAdShow() override;
  void OnAdVideoBarClick() override;
  void OnAdClose() override;
  void OnVideoComplete() override;
  void OnVideoSkip() override;
  void OnVideoError() override;
  void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) override;

  ADMgr* example;
};
