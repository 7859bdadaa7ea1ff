// Hears the slot lookup by code group, which the platform answers on its own thread; the answer
// is always handed to the main thread, which shows it in the test panel and logs it.
#pragma once

#include "sdk/ad_types.h"

class SlotGroupListener : public ISlotGroupListener {
public:
  void onComplete(const std::string& slotId, AdSlotType type, int errorCode, const std::string& errorMsg) override;
};
