// The ad service's other formats and the hooks of the ad test panel: splash, native, express
// interstitial and feed ads, the express video variants, disposal, the slot lookup by code group,
// the client-bidding test and the option toggles.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "game/ads/ad_mgr.h"
#include "game/ads/app_download_listener.h"
#include "game/ads/express_ad_dislike_callback.h"
#include "game/ads/express_ad_interaction_listener.h"
#include "game/ads/express_ad_listener.h"
#include "game/ads/full_screen_video_ad_listener.h"
#include "game/ads/native_ad_listener.h"
#include "game/ads/reward_video_ad_listener.h"
#include "game/ads/slot_group_listener.h"
#include "game/ads/splash_ad_listener.h"
#include "runtime/core/debug.h"
#include "runtime/core/trim.h"
#include "runtime/platform/screen.h"
#include "runtime/scene/input_field.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/toggle.h"

namespace {
// Requests and shows the ad formats that the test panel drives, and turns the panel's text fields
// and toggles into request values. Loads combine a slot with a listener, as the game's own ads do,
// and the option toggles change flags that later loads read. Express ads are shown through the
// platform's native-ad manager, whereas native ads go through Java managers that are fetched once
// and kept. The express videos share their handles with the plain ones, so loading one kind can
// replace the other. Price and size fields are looked up by their path under the panel.
std::string TrueFalse(bool b) { return b ? "True" : "False"; }

// The splash slot shared by both splash loads.
AdSlot SplashSlot(const ADMgr& m, std::string code) {
  // Built by hand instead of through SlotRequest, so deep links keep the slot's default here. The
  // button type is 2 when a click on the download bar is wanted and 1 otherwise.
  AdSlot slot;
  slot.codeId = std::move(code);
  slot.imageWidth = 1080;
  slot.imageHeight = 1920;
  slot.splashButtonType = m.splashClickByDownloadBar ? 2 : 1;
  slot.downloadType = m.showDownloadConfirmDialog ? 1 : 0;
  return slot;
}
}  // namespace

// Blanks around the number and one leading sign are accepted, but a lone sign, inner blanks or any
// other character gives nothing. So " -12 " gives -12, while "1 2" and "+" give no value.
std::optional<int> ADMgr::ParseInt32(const std::string& text) {
  std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return std::nullopt;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
    // The bound is one above INT_MAX so that "-2147483648" gets through, and stopping here keeps v
    // far from overflowing however many digits follow.
    if (v > 2147483648LL) return std::nullopt;
  }
  if (negative) v = -v;
  // This turns away a positive 2147483648, which the loop lets pass for the sake of the negative
  // limit.
  if (v > INT_MAX || v < INT_MIN) return std::nullopt;
  return int(v);
}

// The whole trimmed text must be a number, so "1.5" gives 1.5 while "1.5x" and an empty text give
// NaN. A value out of double's range gives NaN as well; errno is cleared first because strtod sets
// it on such a failure but never resets it.
double ADMgr::ParsePrice(const std::string& text) {
  std::string s(Trim(text));
  if (s.empty()) return std::nan("");
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE) return std::nan("");
  return v;
}

// The path is relative to the panel: "bidding/win" is searched as "Canvas/Container/bidding/win".
// A missing field is logged here, so callers only need to test for null.
InputField* ADMgr::PanelField(const std::string& path) {
  Runtime* rt = Runtime::Current();
  std::string full = std::string(kPanel) + path;
  SceneObject* o = rt ? rt->root().Find(full) : nullptr;
  InputField* f = o ? o->GetComponent<InputField>() : nullptr;
  if (!f) Debug::LogError("ADMgr: no input field at \"" + full + "\"");
  return f;
}

// Both lookups run even if the first fails, so the log names each missing field. The pointers are
// replaced on every call, also with null.
bool ADMgr::FindSizeFields() {
  width = PanelField("ExpressNativeSlot/Width");
  height = PanelField("ExpressNativeSlot/Height");
  return width && height;
}

// Both size fields must have been found before this is called. A 0 asks for the default: the
// screen's width, and a height worked out from the width. On a 1080 wide screen with empty fields,
// 600 and 257 give 1 * 257 = 257, while 200 and 300 give 5 * 300 = 1500.
void ADMgr::SizesFromPanel(int& w, int& h, int per, int ratio) {
  // A field that holds no number counts as 0, as an empty one does.
  w = ParseInt32(width->text()).value_or(0);
  h = ParseInt32(height->text()).value_or(0);
  if (w == 0) w = Screen::width();
  // Integer division first: a width below `per` gives a height of 0.
  if (h == 0) h = (w / per) * ratio;
}

// --- Loads ---

void ADMgr::LoadSplashAd() {
  Debug::Log(Format("splashClickByDownloadBar={0}", {TrueFalse(splashClickByDownloadBar)}));
  if (AdsOff("splash")) return;
  AdSlot slot = SplashSlot(*this, SlotId("splash"));
  auto listener = std::make_shared<SplashAdListener>(this, GetActivity(), GetSplashAdManager());
  // This load passes a timeout; the express splash below uses the overload without one.
  AdNative()->LoadSplashAd(slot, listener, SPLASH_TIME_OUT, callbackOnMainThread);
}

void ADMgr::LoadExpressSplashAd() {
  if (AdsOff("express splash")) return;
  AdSlot slot = SplashSlot(*this, SlotId("express_splash"));
  slot.expressWidth = float(Screen::width());
  slot.expressHeight = float(Screen::height());
  auto listener = std::make_shared<SplashAdListener>(this, GetActivity(), GetSplashAdManager());
  AdNative()->LoadSplashAd(slot, listener, callbackOnMainThread);
}

void ADMgr::LoadNativeBannerAd() {
  // The old banner is dropped before the checks, so it is gone even when no new one gets
  // requested.
  mBannerAd.Take();
  if (AdsOff("native banner")) return;
  // The size fields are found by the express interstitial's load; a banner asked for first finds
  // them itself, and without them nothing is requested.
  if ((!width || !height) && !FindSizeFields()) return;
  int w, h;
  SizesFromPanel(w, h, 600, 257);
  AdSlot slot = SlotRequest("native_banner", w, h);
  slot.nativeAdType = 0;
  slot.adCount = 1;
  AdNative()->LoadNativeAd(slot, std::make_shared<NativeAdListener>(this), callbackOnMainThread);
}

void ADMgr::LoadNativeIntersititialAd() {
  mIntersititialAd.Take();
  if (AdsOff("native interstitial")) return;
  AdSlot slot = SlotRequest("native_interstitial", 600, 257);
  slot.nativeAdType = 1;
  slot.adCount = 1;
  AdNative()->LoadNativeAd(slot, std::make_shared<NativeAdListener>(this), callbackOnMainThread);
}

void ADMgr::LoadExpressInterstitialAd() {
  if (std::shared_ptr<ExpressAd> old = mExpressInterstitialAd.Take()) old->Dispose();
  // The lookup comes before the advertising test, so the size fields are refreshed for the native
  // banner too, even while advertising is off.
  if (!FindSizeFields()) return;
  if (AdsOff("express interstitial")) return;
  int w, h;
  SizesFromPanel(w, h, 200, 300);
  AdSlot slot = SlotRequest("express_interstitial", 1080, 1920);
  slot.expressWidth = float(w);
  slot.expressHeight = float(h);
  slot.adCount = 1;
  AdNative()->LoadExpressInterstitialAd(slot, std::make_shared<ExpressAdListener>(this, 2), callbackOnMainThread);
}

void ADMgr::LoadExpressFeedAd() {
  // Express ads are disposed of explicitly, as dropping the handle is not the only step here, and
  // this happens even when advertising turns out to be off.
  if (std::shared_ptr<ExpressAd> old = mExpressFeedad.Take()) old->Dispose();
  if (AdsOff("express feed ad")) return;
  AdSlot slot = SlotRequest("native_banner", 1080, 1920);
  slot.expressWidth = 350;
  slot.expressHeight = 0;
  slot.orientation = int(AdOrientation::HORIZONTAL);
  slot.adCount = 1;
  AdNative()->LoadNativeExpressAd(slot, std::make_shared<ExpressAdListener>(this, 0), callbackOnMainThread);
}

void ADMgr::LoadExpressRewardAd() {
  // This is the same holder the plain rewarded video uses, so a plain one loaded earlier is given
  // up here.
  rewardAd.Take();
  if (AdsOff("express rewarded video")) return;
  AdSlot slot = SlotRequest("express_reward_video", 1080, 1920);
  slot.userId = "user123";
  slot.mediaExtra = "media_extra";
  slot.orientation = int(AdOrientation::HORIZONTAL);
  AdNative()->LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(this), callbackOnMainThread);
}

void ADMgr::LoadExpressFullScreenVideoAd() {
  if (AdsOff("express full-screen video")) return;
  AdSlot slot = SlotRequest("express_full_screen_video", 1080, 1920);
  slot.orientation = int(AdOrientation::HORIZONTAL);
  AdNative()->LoadFullScreenVideoAd(slot, std::make_shared<FullScreenVideoAdListener>(this), callbackOnMainThread);
}

// --- Shows ---

// The express video variants fill the same handles as the plain videos, so they show the same way.
void ADMgr::ShowExpressRewardAd() { ShowRewardAd(); }

void ADMgr::ShowExpressFullScreenVideoAd() { ShowFullScreenVideoAd(); }

void ADMgr::ShowExpressInterstitialAd() {
  std::shared_ptr<ExpressAd> ad = mExpressInterstitialAd.Get();
  if (!ad) return NothingHeld();
  auto listener = std::make_shared<ExpressAdInteractionListener>(this, 1);
  ad->SetDownloadListener(std::make_shared<AppDownloadListener>(this));
  AdPlatform::Instance().nativeAdManager().ShowExpressInterstitialAd(GetActivity(), ad->handle(), listener, true);
}

void ADMgr::ShowExpressFeedAd() {
  std::shared_ptr<ExpressAd> ad = mExpressFeedad.Get();
  if (!ad) return NothingHeld();
  auto listener = std::make_shared<ExpressAdInteractionListener>(this, 0);
  auto dislike = std::make_shared<ExpressAdDislikeCallback>(this, 0);
  // The feed ad gets its interaction listener set on the ad itself as well as passed to the
  // manager in the show call below.
  ad->SetExpressInteractionListener(listener, callbackOnMainThread);
  ad->SetDownloadListener(std::make_shared<AppDownloadListener>(this));
  AdPlatform::Instance().nativeAdManager().ShowExpressFeedAd(GetActivity(), ad->handle(), listener, dislike, true);
}

void ADMgr::ShowNativeBannerAd() {
  JavaObject ad = mBannerAd.Get();
  if (!ad) return NothingHeld();
  if (!mNativeAdManager) mNativeAdManager.Set(GetNativeAdManager());
  // The arguments must follow the order in the signature: the context first, then the ad. The
  // activity is read as held, without fetching it, and relies on GetNativeAdManager having taken
  // it before the first manager was stored.
  if (!CallJavaMethod(mNativeAdManager.Get(), kShowNativeBanner, kShowNativeSignature, {activity.Get(), ad}))
    Debug::LogError("ADMgr: the Java native-ad manager could not show the native banner");
}

void ADMgr::ShowNativeIntersititialAd() {
  JavaObject ad = mIntersititialAd.Get();
  if (!ad) return NothingHeld();
  if (!mNativeAdManager) mNativeAdManager.Set(GetNativeAdManager());
  Debug::Log(kShowNativeSignature);
  if (!CallJavaMethod(mNativeAdManager.Get(), kShowNativeInterstitial, kShowNativeSignature, {activity.Get(), ad}))
    Debug::LogError("ADMgr: the Java native-ad manager could not show the native interstitial");
}

// --- Disposal, Java managers ---

void ADMgr::DisposeAds() {
  rewardAd.Take();
  fullScreenVideoAd.Take();
  mBannerAd.Take();
  mIntersititialAd.Take();
  NativeAdManager& manager = AdPlatform::Instance().nativeAdManager();
  // Express ads need the manager's destroy call, while the other handles are simply released. Take
  // empties each holder as it goes, so a second disposal finds nothing to destroy, and the local
  // pointer keeps the ad alive during the call.
  for (Guarded<std::shared_ptr<ExpressAd>>* held : {&mExpressFeedad, &mExpressBannerAd, &mExpressInterstitialAd})
    if (std::shared_ptr<ExpressAd> ad = held->Take()) manager.DestoryExpressAd(ad->handle());
  splashAd.Take();
}

namespace {
// One of the platform's Java managers: fetched through the manager class's static getter on first
// need (with the activity taken first), then kept.
JavaObject HeldManager(ADMgr& m, Guarded<JavaObject>& held, const char* getter, const char* signature) {
  // Only a manager that was really obtained counts as held; after a null result the next call goes
  // back to Java.
  if (JavaObject manager = held.Get()) return manager;
  if (!m.activity) m.GetActivity();
  JavaObject manager = JavaBridge::CallStaticObject(ADMgr::kManagerClass, getter, signature);
  held.Set(manager);
  return manager;
}
}  // namespace

JavaObject ADMgr::GetNativeAdManager() {
  return HeldManager(*this, mNativeAdManager, "getNativeAdManager", "()Lcom/adplatform/sim/NativeAdManager;");
}

JavaObject ADMgr::GetSplashAdManager() {
  return HeldManager(*this, mSplashAdManager, "getSplashAdManager", "()Lcom/adplatform/sim/SplashAdManager;");
}

// The signature selects the method and must agree with the arguments in number, order and type,
// and its final V makes it a void call. False tells the caller that the call did not work, and the
// callers here log that with the format's name.
bool ADMgr::CallJavaMethod(const JavaObject& object, const std::string& method, const std::string& signature, std::vector<JavaValue> args) {
  JavaMethodId id = JavaBridge::GetMethodID(object, method, signature);
  // The converted list releases itself when it goes out of scope, whether the call worked or not.
  JavaBridge::ArgumentList converted = JavaBridge::ConvertArguments(std::move(args));
  return JavaBridge::CallVoidMethod(object, id, converted);
}

// --- Options, lookup, bidding ---

void ADMgr::OnClickTypeValueChanged(Toggle& toggle) {
  splashClickByDownloadBar = toggle.isOn();
  Debug::Log(Format("splashClickByDownloadBar = {0}", {TrueFalse(splashClickByDownloadBar)}));
}

void ADMgr::OnConfirmDialogValueChanged(Toggle& toggle) {
  showDownloadConfirmDialog = toggle.isOn();
  Debug::Log(Format("showDownloadConfirmDialog = {0}", {TrueFalse(showDownloadConfirmDialog)}));
}

void ADMgr::OnCallbackThreadChange(Toggle& toggle) {
  // Loads read this flag when they make their request, so a change counts for the loads that
  // follow.
  callbackOnMainThread = toggle.isOn();
  Debug::Log(Format("callbackOnMainThread = {0}", {TrueFalse(callbackOnMainThread)}));
}

void ADMgr::fetchSlotIdClicked() {
  InputField* field = PanelField("ABSlotPannel/codeGroup");
  if (!field) return;
  const std::optional<int> id = ParseInt32(field->text());
  if (!id) {
    SetStatus("请输入正确的code group id");
    return;
  }
  AdPlatform::Instance().FetchSlotByCodeGroup(int64_t(*id), std::make_shared<SlotGroupListener>());
}

// The fields are read afresh on each call, and a missing or empty price field leaves its value
// NaN. The loss field holds up to three parts split at commas: "1.5,2,abc" gives loss 1.5, reason
// "2" and bidder "abc", and further parts are ignored. Parts after the first stay text, without
// trimming.
ADMgr::Prices ADMgr::getPrice() {
  Prices p;
  InputField* win = PanelField("bidding/win");
  InputField* loss = PanelField("bidding/loss");
  InputField* set = PanelField("bidding/setPrice");
  if (win && !win->text().empty()) p.win = ParsePrice(win->text());
  if (loss) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : loss->text()) {
      if (c == ',') {
        pieces.push_back(piece);
        piece.clear();
      } else {
        piece += c;
      }
    }
    // The last part has no comma after it and is added here, which also means pieces[0] exists for
    // an empty field. "1.5," therefore gives a reason that is set but empty, whereas "1.5" gives
    // none.
    pieces.push_back(piece);
    if (!pieces[0].empty()) p.loss = ParsePrice(pieces[0]);
    if (pieces.size() > 1) p.lossReason = pieces[1];
    if (pieces.size() > 2) p.winBidder = pieces[2];
  }
  if (set && !set->text().empty()) p.setPrice = ParsePrice(set->text());
  return p;
}

void ADMgr::OnTestClientBiddingButtonPress() {
  // The copies keep the ads alive until the loop ends, and formats with nothing loaded come out
  // null and are skipped.
  std::vector<std::shared_ptr<AdHandle>> handles = {rewardAd.Get(),        fullScreenVideoAd.Get(), splashAd.Get(),
                                                    mExpressFeedad.Get(),  mExpressBannerAd.Get(),  mExpressInterstitialAd.Get()};
  for (const std::shared_ptr<AdHandle>& h : handles) {
    if (!h || !h->supportsClientBidding()) continue;
    // Each ad hears all three calls, win, loss and set price, whichever fields were filled in;
    // empty ones arrive as NaN or as no value.
    Prices p = getPrice();
    h->Win(p.win);
    h->Loss(p.loss, p.lossReason, p.winBidder);
    h->SetPrice(p.setPrice);
  }
  AdPlatform& platform = AdPlatform::Instance();
  for (const JavaObject& ad : {mBannerAd.Get(), mIntersititialAd.Get()}) {
    Prices p = getPrice();
    platform.BiddingWin(ad, p.win);
    platform.BiddingLoss(ad, p.loss, p.lossReason, p.winBidder);
    platform.BiddingSetPrice(ad, p.setPrice);
  }
}
