// Hears splash loads: keeps the splash, installs its interaction listener (and a download
// listener for a download-type splash) and has the Java splash manager show it. The nested
// interaction listener takes the splash view down again when it is skipped, times out, closes or
// is clicked (a click on a download-type splash leaves it).
#pragma once

#include "sdk/ad_types.h"
#include "sdk/java_bridge.h"

class ADMgr;

class SplashAdListener : public ISplashAdListener {
public:
  static constexpr int INTERACTION_TYPE_DOWNLOAD = 4;

  SplashAdListener(ADMgr* service, JavaObject on_activity, JavaObject manager)
      : example(service), activity(std::move(on_activity)), splashAdManager(std::move(manager)) {}
  void OnError(int code, const std::string& message) override;
  void OnSplashAdLoad(std::shared_ptr<SplashAd> ad) override;
  void OnTimeout() override;

  class SplashAdInteractionListener : public ISplashAdInteractionListener {
  public:
    SplashAdInteractionListener(ADMgr* service, JavaObject on_activity, JavaObject manager)
        : example(service), activity(std::move(on_activity)), splashAdManager(std::move(manager)) {}
    void OnAdClicked(int type) override;
    void OnAdShow(int type) override;
    void OnAdSkip() override;
    void OnAdTimeOver() override;
    void OnAdClose() override;
    void DestorySplash();

    ADMgr* example;
    JavaObject activity;
    JavaObject splashAdManager;
  };

  ADMgr* example;
  JavaObject activity;
  JavaObject splashAdManager;
};
