// Hears a shown full-screen video: show, bar click, close (which drops the held handle),
// complete, skip and error; each is logged and put in the status text.
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class FullScreenAdInteractionListener : public IFullScreenAdInteractionListener {
public:
  explicit FullScreenAdInteractionListener(ADMgr* service) : example(service) {}
  void OnAdShow() override;
  void OnAdVideoBarClick() override;
  void OnAdClose() override;
  void OnVideoComplete() override;
  void OnSkippedVideo() override;
  void OnVideoError() override;

  ADMgr* example;
};
