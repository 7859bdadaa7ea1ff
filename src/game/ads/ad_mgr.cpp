// The ad service's start, its shared helpers, and the video and banner ads the game uses.
#include "game/ads/ad_mgr.h"

#include "game/ads/ad_controller.h"
#include "game/ads/app_download_listener.h"
#include "game/ads/express_ad_dislike_callback.h"
#include "game/ads/express_ad_interaction_listener.h"
#include "game/ads/express_ad_listener.h"
#include "game/ads/full_screen_video_ad_listener.h"
#include "game/ads/reward_video_ad_listener.h"
#include "runtime/core/debug.h"
#include "runtime/platform/screen.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/text.h"

// Brings the advertising platform up and carries the game's video and banner ads from request to
// display. OnCreate notes the main thread and reads the settings, and OnFirstFrame needs both when
// it starts the platform; without settings the loads here stop at AdsOff. A load takes out the old
// handle, builds a slot and sends it with a listener that points back to this object, while a show
// works on whatever handle is held by then. Because those pointers are raw, the destructor drops
// the platform's clients before any member goes.
ADMgr::~ADMgr() {
  // Reports still on their way hold listeners that point here; none may arrive after this.
  AdPlatform::Instance().DropClients();
}

// The calling thread becomes the main thread for every later IsMainThread test, so this has to run
// there first. With no current runtime the queue pointer stays null, and RunOnMainThread then
// drops work that comes from other threads.
void ADMgr::OnCreate() {
  mainThreadId = std::this_thread::get_id();
  if (Runtime* rt = Runtime::Current()) main_queue_ = &rt->mainThread();
  if (!information && !informationPath.empty()) {
    SceneObject* found = Runtime::Current() ? Runtime::Current()->root().Find(informationPath) : nullptr;
    information = found ? found->GetComponent<Text>() : nullptr;
    // Without it the reports are still logged; only the status line has nowhere to go.
    if (!information) Debug::LogError("ADMgr: no status text at \"/" + informationPath + "\"");
  }
  settings_ = AdsSettings::Load();
}

void ADMgr::OnFirstFrame() {
  adController = gameObject().GetComponent<ADController>();
  if (!settings_) return;  // advertising is off; the settings loader said why
  AdPrivacyConfig config;
  config.canUseWriteExternal = false;
  config.canReadWifiState = false;
  config.canUseLocation = false;
  config.canReadAppList = false;
  config.canUsePhoneState = false;
  config.macAddress = "";
  config.latitude = 19.9;
  config.longitude = 116.4;
  config.devImei = "";
  config.devOaid = "";
  // The lambda captures nothing and callbackmethod is static, so a late start report never touches
  // the service object.
  AdPlatform::Instance().Init(config, settings_->app, [](bool success, const std::string& message) { callbackmethod(success, message); });
}

void ADMgr::callbackmethod(bool success, const std::string& message) {
  Debug::Log(std::string("`````````````````初始化``````") + (success ? "True" : "False") + "-----" + message);
}

std::shared_ptr<AdLoader> ADMgr::AdNative() {
  if (!adNative) adNative = AdPlatform::Instance().CreateAdNative(GetActivity());
  AdPlatform::Instance().RequestPermissionIfNecessary();
  return adNative;
}

// The activity is kept once fetched. A null result is stored too, but it fails the test on the
// next call, which then asks Java again.
JavaObject ADMgr::GetActivity() {
  if (JavaObject a = activity.Get()) return a;
  JavaObject a = JavaBridge::GetStatic(kPlayerClass, "currentActivity");
  activity.Set(a);
  return a;
}

bool ADMgr::IsMainThread() { return std::this_thread::get_id() == mainThreadId.load(); }

std::string ADMgr::MainThreadText() { return IsMainThread() ? "True" : "False"; }

// A placeholder is replaced only when digits alone stand between the braces and the number has an
// argument. With one argument "a", "{0}-{1}" gives "a-{1}", and "{}" stays as it is. Inserted text
// is not scanned again, since the loop walks the template and jumps to the closing brace.
std::string ADMgr::Format(std::string_view tmpl, std::initializer_list<std::string> args) {
  std::string out;
  out.reserve(tmpl.size() + 16);
  for (size_t i = 0; i < tmpl.size(); ++i) {
    if (tmpl[i] == '{') {
      size_t close = tmpl.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = tmpl.substr(i + 1, close - i - 1);
        size_t n = 0;
        bool ok = !digits.empty();
        for (char c : digits) {
          if (c < '0' || c > '9') ok = false;
          else n = n * 10 + size_t(c - '0');
        }
        if (ok && n < args.size()) {
          out += *(args.begin() + n);
          i = close;
          continue;
        }
      }
    }
    out += tmpl[i];
  }
  return out;
}

void ADMgr::SetStatus(const std::string& line) {
  // The status text is scene state: only the main thread writes it.
  if (!IsMainThread() || !information) return;
  information->SetText(line);
}

void ADMgr::Report(bool error, std::string_view log_template, const std::string& status) {
  ReportLine(error, Format(log_template, {MainThreadText()}), status);
}

void ADMgr::ReportLine(bool error, const std::string& line, const std::string& status) {
  if (error) Debug::LogError(line);
  else Debug::Log(line);
  if (IsMainThread()) SetStatus(status);
}

void ADMgr::RunOnMainThread(std::function<void()> work) {
  if (IsMainThread()) {
    work();
    return;
  }
  if (!main_queue_) return;
  // Posted work may run after the service is destroyed, so it carries a weak reference to alive_
  // and does nothing once that has expired. Work done at once needs no such test.
  main_queue_->Post([alive = std::weak_ptr<int>(alive_), work = std::move(work)] {
    if (alive.lock()) work();
  });
}

std::string ADMgr::SlotId(std::string_view kind) const { return settings_ ? settings_->Slot(kind) : std::string(); }

AdSlot ADMgr::SlotRequest(std::string_view kind, int imageWidth, int imageHeight) const {
  AdSlot slot;
  slot.codeId = SlotId(kind);
  slot.supportDeepLink = true;
  slot.imageWidth = imageWidth;
  slot.imageHeight = imageHeight;
  slot.downloadType = showDownloadConfirmDialog ? 1 : 0;
  return slot;
}

AdSlot ADMgr::VideoSlot(std::string_view kind) const {
  AdSlot slot = SlotRequest(kind, 2560, 1440);
  slot.orientation = int(AdOrientation::HORIZONTAL);
  return slot;
}

// True means the caller must return without a request; the error is already logged.
bool ADMgr::AdsOff(std::string_view what) const {
  if (adsEnabled()) return false;
  Debug::LogError("ADMgr: advertising is off; no " + std::string(what) + " is requested");
  return true;
}

void ADMgr::NothingHeld() {
  Debug::LogError("请先加载广告");
  SetStatus("请先加载广告");
}

void ADMgr::LoadFullScreenVideoAd() {
  if (AdsOff("full-screen video")) return;
  // The old video is let go before the request, so a show that comes before the new one arrives
  // reports that nothing is held instead of playing the earlier ad.
  fullScreenVideoAd.Take();
  AdSlot slot = VideoSlot("full_screen_video");
  AdNative()->LoadFullScreenVideoAd(slot, std::make_shared<FullScreenVideoAdListener>(this), callbackOnMainThread);
}

void ADMgr::ShowFullScreenVideoAd() {
  // The local shared pointer keeps the ad alive through the call, even if a report replaces the
  // held handle meanwhile.
  if (std::shared_ptr<FullScreenVideoAd> ad = fullScreenVideoAd.Get()) return ad->ShowFullScreenVideoAd();
  NothingHeld();
}

void ADMgr::LoadRewardAd() {
  if (AdsOff("rewarded video")) return;
  rewardAd.Take();
  AdSlot slot = VideoSlot("reward_video");
  slot.userId = "user123";
  slot.mediaExtra = "media_extra";
  AdNative()->LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(this), callbackOnMainThread);
}

void ADMgr::ShowRewardAd() {
  if (std::shared_ptr<RewardVideoAd> ad = rewardAd.Get()) return ad->ShowRewardVideoAd();
  NothingHeld();
}

void ADMgr::LoadExpressBannerAd() {
  if (AdsOff("express banner")) return;
  if (std::shared_ptr<ExpressAd> old = mExpressBannerAd.Take()) old->Dispose();
  int w = Screen::width();
  // The height grows in whole steps of 600 in width: 1080 gives 1 * 90 = 90, and 1920 gives 3 * 90
  // = 270.
  int h = ExpressBannerHeight(w);
  Debug::Log("onExpressAdd");
  AdSlot slot = VideoSlot("express_banner");
  slot.expressWidth = float(w);
  slot.expressHeight = float(h);
  slot.adCount = 1;
  // The number tells the shared listener which load it serves: the feed load passes 0, this one 1
  // and the interstitial 2.
  auto listener = std::make_shared<ExpressAdListener>(this, 1);
  AdNative()->LoadExpressBannerAd(slot, listener, callbackOnMainThread);
}

void ADMgr::ShowExpressBannerAd() {
  std::shared_ptr<ExpressAd> ad = mExpressBannerAd.Get();
  if (!ad) {
    Debug::LogError("请先加载广告");
    return;
  }
  // The interval and the download listener are set on the ad before the manager is asked to show
  // it.
  ad->SetSlideIntervalTime(30000);
  auto interaction = std::make_shared<ExpressAdInteractionListener>(this, 1);
  auto dislike = std::make_shared<ExpressAdDislikeCallback>(this, 1);
  ad->SetDownloadListener(std::make_shared<AppDownloadListener>(this));
  AdPlatform::Instance().nativeAdManager().ShowExpressBannerAd(GetActivity(), ad->handle(), interaction, dislike, true);
}
