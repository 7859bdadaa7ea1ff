// Hears the player's dislike choice on an express banner (1) or feed ad (0). A chosen reason
// has the platform destroy that ad, and the service drops it.
#pragma once

#include "sdk/ad_types.h"

class ADMgr;

class ExpressAdDislikeCallback : public IDislikeInteractionCallback {
public:
  ExpressAdDislikeCallback(ADMgr* service, int kind) : example(service), type(kind) {}
  void OnSelected(int index, const std::string& reason, bool enforce) override;
  void OnCancel() override;
  void OnShow() override;

  ADMgr* example;
  int type;
};
