// Driver commands that drive and report the network state, the simulated advertising platform,
// the tips and the confirmation dialog.
#include "app/driver_ads.h"

#include <vector>

#include "app/driver.h"
#include "game/ads/ad_test_panel.h"
#include "game/ui/tips_mgr.h"
#include "runtime/platform/network_reachability.h"
#include "runtime/scene/text.h"
#include "sdk/ad_platform.h"

namespace {
// The tips service of the scene, without making one (a query must not change the scene).
TipsMgr* FindTips(Driver& d) {
  std::vector<TipsMgr*> found;
  d.runtime().root().GetComponentsInChildren(found, true);
  return found.empty() ? nullptr : found.front();
}

void Net(Driver& d, std::string_view args) {
  std::string_view state = NextWord(args);
  if (state == "on") NetworkReachability::Set(true);
  else if (state == "off") NetworkReachability::Set(false);
  else d.Error("net needs on or off");
}

DriverTask Ads(Driver& d, std::string_view args) {
  AdPlatform& p = AdPlatform::Instance();
  std::string_view what = NextWord(args);
  if (what.empty()) {
    d.out() << "ads showing=" << p.ShowingName() << " loads=" << p.loadCount() << "\n";
  } else if (what == "fill") {
    p.SetFillMode(AdFillMode::Fill);
  } else if (what == "error") {
    p.SetFillMode(AdFillMode::Error);
  } else if (what == "silent") {
    p.SetFillMode(AdFillMode::Silent);
  } else if (what == "close") {
    if (!p.CloseShowing()) co_return d.Error("no advertisement is showing");
    // The close reports go through the main-thread queue; one frame hands them over.
    co_await d.Frames(1);
  } else if (what == "dislike") {
    // The player picks the first dislike reason on the banner (or feed ad) showing.
    if (!p.RaiseDislike(0, "not interested")) co_return d.Error("no banner or feed ad is showing");
    co_await d.Frames(1);
  } else if (what == "download") {
    std::string stage(NextWord(args));
    if (!p.RaiseDownload(stage)) co_return d.Error("ads download needs idle, active, paused, failed, finished or installed, and an ad with a download");
    co_await d.Frames(1);
  } else if (what == "panel") {
    std::string_view state = NextWord(args);
    if (state != "on" && state != "off") co_return d.Error("ads panel needs on or off");
    if (!AdTestPanel::SetShown(state == "on")) co_return d.Error("no ad test panel at /Canvas/Container");
  } else {
    d.Error("ads needs fill, error, silent, close, dislike, download or panel");
  }
}

void AdsDelay(Driver& d, std::string_view args) {
  double s;
  if (!ParseDouble(NextWord(args), s) || s < 0) return d.Error("ads-delay needs a number of seconds");
  AdPlatform::Instance().SetLoadDelay(s);
}

void Tips(Driver& d, std::string_view) {
  TipsMgr* tips = FindTips(d);
  if (!tips) return d.Error("no tips service in the scene");
  for (const std::string& t : tips->TakeShownTips()) d.out() << "tip " << DriverString(t) << "\n";
}

std::string ChildText(SceneObject* o, const char* name) {
  SceneObject* c = o ? o->Find(name) : nullptr;
  Text* t = c ? c->GetComponent<Text>() : nullptr;
  return t ? t->text() : std::string();
}

void Dialog(Driver& d, std::string_view) {
  TipsMgr* tips = FindTips(d);
  SceneObject* hint = tips ? tips->hint() : nullptr;
  if (!hint) return d.Error("no confirmation dialog set up");
  d.out() << "dialog active=" << (hint->activeSelf() ? 1 : 0) << " title=" << DriverString(ChildText(hint, "Title"))
          << " des=" << DriverString(ChildText(hint, "Des")) << "\n";
}
}  // namespace

void RegisterAdsDriverCommands() {
  RegisterDriverCommand("net", Net, {"net on|off", "the device's network reachability (default on)"});
  RegisterDriverCommand("ads", Ads,
                        {"ads [fill|error|silent|close|dislike|download STAGE|panel on|off]",
                         "how the simulated advertising platform answers later loads, the player closing the ad now showing, a banner's dislike, a download's stage, the ad test panel; alone: ads showing=... loads=N"});
  RegisterDriverCommand("ads-delay", AdsDelay, {"ads-delay S", "the simulated platform's load time in seconds of game time (default 0.5)"});
  RegisterDriverCommand("tips", Tips, {"tips", "every tip shown since the previous tips: tip \"text\""});
  RegisterDriverCommand("dialog", Dialog, {"dialog", "the confirmation dialog: dialog active=0/1 title=\"...\" des=\"...\""});
}
