// The ad test panel's wiring: hooks every button below the panel whose name is an operation of
// the ad service (LoadRewardAd, ShowExpressFeedAd, fetchSlotIdClicked, ...) and the three option
// toggles to that service. The panel is hidden from players; it is hooked the first time it is
// shown (a debug key in the window, `ads panel on` in the headless driver).
#pragma once

#include "runtime/scene/behaviour.h"

class ADMgr;
class SceneObject;

class AdTestPanel : public Behaviour {
public:
  std::string_view TypeName() const override { return "AdTestPanel"; }
  void OnCreate() override;

  // Shows or hides the panel at "/Canvas/Container"; false when the scene has none.
  static bool SetShown(bool shown);
  static bool Toggle();

  int hooked() const { return hooked_; }

private:
  void Hook(SceneObject& o, ADMgr& service);
  int hooked_ = 0;
};
