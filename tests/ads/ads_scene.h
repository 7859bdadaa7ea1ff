// Test fixture: the small ads scene of tests/data/scenes/ads (the tips object with the tips
// service, the ad facade and the ad service, the dialog, the tip template, the status text, and
// the hidden ad test panel) in a fresh runtime, in the test's own session (a fresh platform).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ads/ad_controller.h"
#include "game/ads/ad_mgr.h"
#include "game/ads/ads_components.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"
#include "sdk/ad_platform.h"
#include "runtime/resources/resources.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/scene_loader.h"
#include "runtime/scene/text.h"

class AdsScene : public testing::Test {
protected:
  void SetUp() override {
    Debug::SetEcho(false);
    RegisterTipsAndAdsComponents();
    Resources::SetRoot(Root());
    runtime = std::make_unique<Runtime>();
    SceneLoadResult r = LoadSceneFile(Root() + "/scene.json", runtime->root());
    ASSERT_TRUE(r) << r.error();
    tipsObject = runtime->root().Find("Canvas/Game/Tips");
    ASSERT_NE(tipsObject, nullptr);
    tips = tipsObject->GetComponent<TipsMgr>();
    facade = tipsObject->GetComponent<ADController>();
    service = tipsObject->GetComponent<ADMgr>();
    ASSERT_TRUE(tips && facade && service);
    tips->InitTipsMgrHint(tipsObject->Find("Hint"));
    Frames(1);  // first frame: the service initialises the platform
    startup = Lines();
  }
  void TearDown() override { runtime.reset(); }

  static std::string Root() { return std::string(NUMPATH_TEST_DATA) + "/scenes/ads"; }
  AdPlatform& platform() { return AdPlatform::Instance(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Frame(1.0 / 60.0);
  }
  // Runs frames until the game clock has gone `s` seconds further.
  void Seconds(double s) {
    double end = runtime->time() + s - 1e-9;
    while (runtime->time() < end) runtime->Frame(1.0 / 60.0);
  }
  std::string Status() const { return service->information ? service->information->text() : "<no status text>"; }
  // The log lines since the last call, "I text" / "E text", without the Java bridge stand-in's
  // notes of what it could not find on the desktop.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (auto& l : log.Take())
      if (!l.text.starts_with("java bridge (desktop)")) out.push_back((l.level == LogLevel::Error ? "E " : "I ") + l.text);
    return out;
  }

  LogCapture log;
  std::vector<std::string> startup;  // the log lines of the first frame
  std::unique_ptr<Runtime> runtime;
  SceneObject* tipsObject = nullptr;
  TipsMgr* tips = nullptr;
  ADController* facade = nullptr;
  ADMgr* service = nullptr;
};
