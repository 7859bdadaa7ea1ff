// The ad test panel's wiring to the ad service; see ad_test_panel.h.
#include "game/ads/ad_test_panel.h"

#include <functional>
#include <map>
#include <vector>

#include "game/ads/ad_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/scene/button.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/toggle.h"

namespace {
using Operation = void (ADMgr::*)();
// Wires the test panel by name: a button or toggle works because its scene object is called like a
// key in one of two tables. OnCreate finds the ad service, then Hook walks the panel's tree and
// adds a listener for each match. The keys must equal the scene names exactly, odd spellings
// included, or the control silently stays without effect.
const std::map<std::string, Operation, std::less<>>& Operations() {
  static const std::map<std::string, Operation, std::less<>> ops = {
      {"LoadRewardAd", &ADMgr::LoadRewardAd},
      {"ShowRewardAd", &ADMgr::ShowRewardAd},
      {"LoadFullScreenVideoAd", &ADMgr::LoadFullScreenVideoAd},
      {"ShowFullScreenVideoAd", &ADMgr::ShowFullScreenVideoAd},
      {"LoadExpressBannerAd", &ADMgr::LoadExpressBannerAd},
      {"ShowExpressBannerAd", &ADMgr::ShowExpressBannerAd},
      {"LoadSplashAd", &ADMgr::LoadSplashAd},
      {"LoadExpressSplashAd", &ADMgr::LoadExpressSplashAd},
      {"LoadNativeBannerAd", &ADMgr::LoadNativeBannerAd},
      {"ShowNativeBannerAd", &ADMgr::ShowNativeBannerAd},
      {"LoadNativeIntersititialAd", &ADMgr::LoadNativeIntersititialAd},
      {"ShowNativeIntersititialAd", &ADMgr::ShowNativeIntersititialAd},
      {"LoadExpressInterstitialAd", &ADMgr::LoadExpressInterstitialAd},
      {"ShowExpressInterstitialAd", &ADMgr::ShowExpressInterstitialAd},
      {"LoadExpressFeedAd", &ADMgr::LoadExpressFeedAd},
      {"ShowExpressFeedAd", &ADMgr::ShowExpressFeedAd},
      {"LoadExpressRewardAd", &ADMgr::LoadExpressRewardAd},
      {"ShowExpressRewardAd", &ADMgr::ShowExpressRewardAd},
      {"LoadExpressFullScreenVideoAd", &ADMgr::LoadExpressFullScreenVideoAd},
      {"ShowExpressFullScreenVideoAd", &ADMgr::ShowExpressFullScreenVideoAd},
      {"DisposeAds", &ADMgr::DisposeAds},
      {"fetchSlotIdClicked", &ADMgr::fetchSlotIdClicked},
      {"OnTestClientBiddingButtonPress", &ADMgr::OnTestClientBiddingButtonPress},
      {"setCoppaButtonClicked", &ADMgr::setCoppaButtonClicked},
      {"getCoppaButtonClicked", &ADMgr::getCoppaButtonClicked},
  };
  return ops;
}

using ToggleOperation = void (ADMgr::*)(Toggle&);
// Kept apart from the button table because these handlers take the toggle and read its new state
// from it.
const std::map<std::string, ToggleOperation, std::less<>>& ToggleOperations() {
  static const std::map<std::string, ToggleOperation, std::less<>> ops = {
      {"ClickType", &ADMgr::OnClickTypeValueChanged},
      {"ConfirmDialog", &ADMgr::OnConfirmDialogValueChanged},
      {"CallbackThread", &ADMgr::OnCallbackThreadChange},
  };
  return ops;
}

// Looked up on every call instead of being kept, so null means there is no runtime or no such
// object at that moment.
SceneObject* PanelObject() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->root().Find("Canvas/Container") : nullptr;
}
}  // namespace

void AdTestPanel::OnCreate() {
  Runtime* rt = Runtime::Current();
  std::vector<ADMgr*> services;
  if (rt) rt->root().GetComponentsInChildren(services, true);
  if (services.empty()) {
    Debug::LogError("AdTestPanel: no ad service in the scene; the panel's controls do nothing");
    return;
  }
  // If the scene holds several services, the first one found gets all the controls.
  Hook(gameObject(), *services.front());
}

// Listeners keep the service as a raw pointer, so it must live as long as the controls can fire.
// "Close" is tested before the table, since it hides the panel and needs no service.
void AdTestPanel::Hook(SceneObject& o, ADMgr& service) {
  ADMgr* s = &service;
  if (Button* b = o.GetComponent<Button>()) {
    if (o.name() == "Close") {
      b->AddListener([] { SetShown(false); });
      ++hooked_;
    } else if (auto it = Operations().find(o.name()); it != Operations().end()) {
      Operation op = it->second;
      b->AddListener([s, op] { (s->*op)(); });
      ++hooked_;
    }
  }
  // The leading :: is needed because inside this class Toggle names the member function, not the
  // component.
  if (::Toggle* t = o.GetComponent<::Toggle>()) {
    if (auto it = ToggleOperations().find(o.name()); it != ToggleOperations().end()) {
      ToggleOperation op = it->second;
      // The new value passed in is ignored, as the handler asks the toggle itself.
      t->AddListener([s, op, t](bool) { (s->*op)(*t); });
      ++hooked_;
    }
  }
  for (auto& child : o.children()) Hook(*child, service);
}

// The result says whether the panel was found, not whether it is now visible.
bool AdTestPanel::SetShown(bool shown) {
  SceneObject* panel = PanelObject();
  if (!panel) return false;
  panel->SetActive(shown);
  return true;
}

bool AdTestPanel::Toggle() {
  SceneObject* panel = PanelObject();
  if (!panel) return false;
  // The panel's own flag is flipped, so the outcome does not depend on whether its parents are
  // active.
  panel->SetActive(!panel->activeSelf());
  return true;
}
