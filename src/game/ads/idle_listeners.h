// Listener classes of the ad service that no request installs: for express splash loads and
// their interaction, express rewarded-video loads, express full-screen loads and native ad
// interaction. The express video variants use the video listeners instead, so these hear nothing
// and do nothing; they stay so a request can be pointed at them without new plumbing.
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class ExpressSplashAdListener : public ISplashAdListener {
public:
  explicit ExpressSplashAdListener(ADMgr* service) : example(service) {}
  void OnError(int, const std::string&) override {}
  void OnSplashAdLoad(std::shared_ptr<SplashAd>) override {}
  void OnTimeout() override {}
  ADMgr* example;
};

class ExpressSplashAdInteractionListener : public ISplashAdInteractionListener {
public:
  explicit ExpressSplashAdInteractionListener(ADMgr* service) : example(service) {}
  void OnAdClicked(int) override {}
  void OnAdShow(int) override {}
  void OnAdSkip() override {}
  void OnAdTimeOver() override {}
  void OnAdClose() override {}
  ADMgr* example;
};

class ExpressRewardVideoAdListener : public IRewardVideoAdListener {
public:
  explicit ExpressRewardVideoAdListener(ADMgr* service) : example(service) {}
  void OnError(int, const std::string&) override {}
  void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd>) override {}
  void OnRewardVideoCached() override {}
  void OnExpressRewardVideoAdLoad(std::shared_ptr<RewardVideoAd>) override {}
  void OnRewardVideoCached(std::shared_ptr<RewardVideoAd>) override {}
  ADMgr* example;
};

class ExpressFullScreenVideoAdListener : public IFullScreenVideoAdListener {
public:
  explicit ExpressFullScreenVideoAdListener(ADMgr* service) : example(service) {}
  void OnError(int, const std::string&) override {}
  void OnFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd>) override {}
  void OnFullScreenVideoCached() override {}
  void OnExpressFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd>) override {}
  void OnFullScreenVideoCached(std::shared_ptr<FullScreenVideoAd>) override {}
  ADMgr* example;
};

class NativeAdInteractionListener : public INativeAdInteractionListener {
public:
  explicit NativeAdInteractionListener(ADMgr* service) : example(service) {}
  void OnAdShow() override {}
  void OnAdClicked() override {}
  void OnAdCreativeClick() override {}
  ADMgr* example;
};
