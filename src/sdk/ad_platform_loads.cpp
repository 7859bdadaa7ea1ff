// The simulated platform's ad loader: every load is counted, then after the load delay (on the
// platform clock) answers with a fill, an error or nothing, as the controls say.
#include "sdk/ad_platform.h"

#include <algorithm>

namespace {
// The media extra entries a load report carries. The expiry lies an hour ahead on the platform
// clock, so the value is the same on every run.
std::map<std::string, std::string> MediaExtra() {
  long long expire = 1767225600000LL + (long long)((AdPlatform::Now() + 3600) * 1000);
  return {{"expireTimestamp", std::to_string(expire)}, {"materialMetaIsFromPreload", "false"}};
}

constexpr int kNotInitialised = 40000;
constexpr int kNoFill = 20001;

// The common shape of every load: counted, then after the delay a fill, an error, or nothing.
template <typename Listener, typename Fill>
void Load(std::string kind, const AdSlot& slot, std::shared_ptr<Listener> l, bool main, Fill fill, int timeout_ms = 0) {
  AdPlatform& p = AdPlatform::Instance();
  p.Request({kind, slot, main, timeout_ms});
  bool ready = p.initialised();
  AdFillMode mode = p.fillMode();
  double delay = p.loadDelay();
  if (!l) return;
  if (!ready) {
    p.After(delay, [&p, l, main] { p.Deliver(main, [l] { l->OnError(kNotInitialised, "sdk not initialised"); }); });
    return;
  }
  switch (mode) {
    case AdFillMode::Fill: p.After(delay, [&p, l, main, fill, slot] { fill(p, l, main, slot); }); break;
    case AdFillMode::Error: p.After(delay, [&p, l, main] { p.Deliver(main, [l] { l->OnError(kNoFill, "no ad fill"); }); }); break;
    case AdFillMode::Silent: break;
  }
}

std::vector<std::shared_ptr<ExpressAd>> MakeExpress(AdPlatform& p, const AdSlot& slot) {
  std::vector<std::shared_ptr<ExpressAd>> ads;
  for (int i = 0; i < std::max(1, slot.adCount); ++i) {
    auto ad = std::make_shared<ExpressAd>(slot);
    p.RegisterExpress(ad);
    ads.push_back(ad);
  }
  return ads;
}
}  // namespace

void AdLoader::LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> l, bool main) {
  Load("reward", slot, std::move(l), main, [](AdPlatform& p, auto listener, bool on_main, const AdSlot& filled) {
    auto ad = std::make_shared<RewardVideoAd>(filled, MediaExtra());
    p.Deliver(on_main, [listener, ad] {
      listener->OnRewardVideoAdLoad(ad);
      listener->OnRewardVideoCached();
      listener->OnRewardVideoCached(ad);
    });
  });
}

void AdLoader::LoadFullScreenVideoAd(const AdSlot& slot, std::shared_ptr<IFullScreenVideoAdListener> l, bool main) {
  Load("full", slot, std::move(l), main, [](AdPlatform& p, auto listener, bool on_main, const AdSlot& filled) {
    auto ad = std::make_shared<FullScreenVideoAd>(filled, MediaExtra());
    p.Deliver(on_main, [listener, ad] {
      listener->OnFullScreenVideoAdLoad(ad);
      listener->OnFullScreenVideoCached();
      listener->OnFullScreenVideoCached(ad);
    });
  });
}

namespace {
void LoadExpress(std::string kind, const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool main) {
  Load(std::move(kind), slot, std::move(l), main, [](AdPlatform& p, auto listener, bool on_main, const AdSlot& filled) {
    auto ads = MakeExpress(p, filled);
    p.Deliver(on_main, [listener, ads] { listener->OnExpressAdLoad(ads); });
  });
}
}  // namespace

void AdLoader::LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool main) {
  LoadExpress("banner", slot, std::move(l), main);
}
void AdLoader::LoadExpressInterstitialAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool main) {
  LoadExpress("interstitial", slot, std::move(l), main);
}
void AdLoader::LoadNativeExpressAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool main) {
  LoadExpress("feed", slot, std::move(l), main);
}

namespace {
// Both splash loads fill the same way: a splash of the interaction type set at the time of the fill.
void FillSplash(AdPlatform& p, std::shared_ptr<ISplashAdListener> l, bool main, const AdSlot& slot) {
  auto ad = std::make_shared<SplashAd>(slot, p.splashInteractionType());
  p.Deliver(main, [l, ad] { l->OnSplashAdLoad(ad); });
}
}  // namespace

void AdLoader::LoadSplashAd(const AdSlot& slot, std::shared_ptr<ISplashAdListener> l, int timeout_ms, bool main) {
  AdPlatform& p = AdPlatform::Instance();
  // A splash that cannot arrive within its time-out reports the time-out instead.
  bool too_late = p.fillMode() == AdFillMode::Silent || p.loadDelay() * 1000 > timeout_ms;
  if (too_late && p.initialised()) {
    p.Request({"splash", slot, main, timeout_ms});
    if (l) p.After(timeout_ms / 1000.0, [&p, l, main] { p.Deliver(main, [l] { l->OnTimeout(); }); });
    return;
  }
  Load("splash", slot, std::move(l), main, FillSplash, timeout_ms);
}

void AdLoader::LoadSplashAd(const AdSlot& slot, std::shared_ptr<ISplashAdListener> l, bool main) {
  Load("splash", slot, std::move(l), main, FillSplash);
}

void AdLoader::LoadNativeAd(const AdSlot& slot, std::shared_ptr<INativeAdListener> l, bool main) {
  Load("native", slot, std::move(l), main, [](AdPlatform& p, auto listener, bool on_main, const AdSlot& filled) {
    std::vector<JavaObject> items;
    for (int i = 0; i < std::max(1, filled.adCount); ++i) items.push_back(JavaObject::Make("com.adplatform.sim.NativeAd"));
    JavaObject list = JavaObject::MakeList(std::move(items));
    auto ad = std::make_shared<NativeAd>(filled);
    p.Deliver(on_main, [listener, list, ad] { listener->OnNativeAdLoad(list, ad); });
  });
}
