// Handles of loaded ads of the simulated platform; see ad_handles.h.
#include "runtime/platform/ad_handles.h"

#include <cmath>
#include <sstream>

#include "runtime/platform/ad_platform.h"

namespace {
// Keeps what a loaded ad needs until it is shown: its slot, a disposed flag, bidding reports and
// the listeners installed on it. Setters and getters lock the handle's own mutex and copy values
// in or out. A show method hands AdPlatform a set of callbacks; each looks up the current listener
// and passes the report to AdPlatform::Deliver with the flag stored beside that listener. Calls
// into the platform are made after the handle's lock is released, so the two locks are not nested
// here.
std::string Price(double p) {
  // Default stream formatting gives six significant digits and drops trailing zeros: 2.0 becomes
  // "2" and 0.25 becomes "0.25".
  std::ostringstream s;
  s << p;
  return s.str();
}
}  // namespace

// The Java class name is built from the member kind_, not from the parameter, which has been moved
// from by then. This relies on kind_ being declared before java_ in the class, since members are
// initialised in declaration order.
AdHandle::AdHandle(std::string kind, AdSlot slot)
    : kind_(std::move(kind)), slot_(std::move(slot)), java_(JavaObject::Make("com.adplatform.sim." + kind_)) {}

// Only raises a flag; the object and its listeners stay. The show methods of the video ads test
// the flag and answer with a video error.
void AdHandle::Dispose() {
  std::lock_guard lock(mutex_);
  disposed_ = true;
}

bool AdHandle::disposed() const {
  std::lock_guard lock(mutex_);
  return disposed_;
}

bool AdHandle::supportsClientBidding() const {
  std::lock_guard lock(mutex_);
  return bidding_;
}

void AdHandle::SetSupportsClientBidding(bool on) {
  std::lock_guard lock(mutex_);
  bidding_ = on;
}

void AdHandle::Win(double price) {
  std::lock_guard lock(mutex_);
  bidding_reports_.push_back("win " + Price(price));
}

// A missing reason or bidder is written as "-", so the line has four fields whichever is absent: a
// loss at 3 with only a bidder "x" reads "loss 3 - x".
void AdHandle::Loss(double price, std::optional<std::string> reason, std::optional<std::string> bidder) {
  std::lock_guard lock(mutex_);
  bidding_reports_.push_back("loss " + Price(price) + " " + reason.value_or("-") + " " + bidder.value_or("-"));
}

void AdHandle::SetPrice(double price) {
  std::lock_guard lock(mutex_);
  bidding_reports_.push_back("price " + Price(price));
}

std::vector<std::string> AdHandle::biddingReports() const {
  std::lock_guard lock(mutex_);
  return bidding_reports_;
}

// --- Rewarded video ---

RewardVideoAd::RewardVideoAd(AdSlot slot, std::map<std::string, std::string> extra)
    : AdHandle("reward", std::move(slot)), extra_(std::move(extra)) {}

// Listener and delivery flag are replaced together under one lock, so a report under way on
// another thread cannot pair the new listener with the old flag.
void RewardVideoAd::SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l, bool main) {
  std::lock_guard lock(mutex_);
  interaction_ = {std::move(l), main};
}

void RewardVideoAd::SetAgainRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l, bool main) {
  std::lock_guard lock(mutex_);
  again_ = {std::move(l), main};
}

// The listener is copied into the handle first and moved to the platform last; swapping the two
// would store an empty pointer here.
void RewardVideoAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool main) {
  {
    std::lock_guard lock(mutex_);
    download_ = {l, main};
  }
  AdPlatform::Instance().NoteDownloadListener(std::move(l), main);
}

std::map<std::string, std::string> RewardVideoAd::GetMediaExtraInfo() const {
  std::lock_guard lock(mutex_);
  return extra_;
}

// Returns a copy, so the caller shares ownership and the listener outlives a replacement made
// while a report is being delivered.
InstalledListener<IRewardAdInteractionListener> RewardVideoAd::interaction() const {
  std::lock_guard lock(mutex_);
  return interaction_;
}
InstalledListener<IRewardAdInteractionListener> RewardVideoAd::againInteraction() const {
  std::lock_guard lock(mutex_);
  return again_;
}
InstalledListener<IAppDownloadListener> RewardVideoAd::download() const {
  std::lock_guard lock(mutex_);
  return download_;
}

// The ad must be owned by a shared_ptr, otherwise shared_from_this throws. The callbacks hold that
// pointer, which keeps the ad alive until the showing is over, even if the game lets go of it.
void RewardVideoAd::ShowRewardVideoAd() {
  AdPlatform& p = AdPlatform::Instance();
  auto self = shared_from_this();
  // The listener is looked up at each report, not once at the start, so one installed during the
  // show hears the remaining reports. With none installed the report is dropped.
  auto report = [self, &p](auto call) {
    auto i = self->interaction();
    if (i.listener) p.Deliver(i.mainThread, [l = i.listener, call] { call(*l); });
  };
  // A disposed ad never reaches ShowVideo. That case and a refusal because another full-screen ad
  // is up both end in OnVideoError.
  if (disposed() || !p.ShowVideo(
                        "reward", [report] { report([](IRewardAdInteractionListener& l) { l.OnAdShow(); }); },
                        [report, &p] {
                          // The settings are read when the video completes, so the reward amount
                          // and name are those in force at that moment, not at the load.
                          AdAppSettings s = p.settings();
                          report([](IRewardAdInteractionListener& l) { l.OnVideoComplete(); });
                          report([s](IRewardAdInteractionListener& l) { l.OnRewardVerify(true, s.rewardAmount, s.rewardName); });
                        },
                        [report](bool completed) {
                          // A close before the end reports the skip first and then the close;
                          // after a completed video only the close is sent.
                          if (!completed) report([](IRewardAdInteractionListener& l) { l.OnVideoSkip(); });
                          report([](IRewardAdInteractionListener& l) { l.OnAdClose(); });
                        }))
    report([](IRewardAdInteractionListener& l) { l.OnVideoError(); });
}

// --- Full-screen video ---

FullScreenVideoAd::FullScreenVideoAd(AdSlot slot, std::map<std::string, std::string> extra)
    : AdHandle("full", std::move(slot)), extra_(std::move(extra)) {}

void FullScreenVideoAd::SetFullScreenVideoAdInteractionListener(std::shared_ptr<IFullScreenAdInteractionListener> l, bool main) {
  std::lock_guard lock(mutex_);
  interaction_ = {std::move(l), main};
}

// Same order as for the rewarded ad: keep a copy under the lock, release it, then tell the
// platform, whose RaiseDownload addresses the listener noted last.
void FullScreenVideoAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool main) {
  {
    std::lock_guard lock(mutex_);
    download_ = {l, main};
  }
  AdPlatform::Instance().NoteDownloadListener(std::move(l), main);
}

std::map<std::string, std::string> FullScreenVideoAd::GetMediaExtraInfo() const {
  std::lock_guard lock(mutex_);
  return extra_;
}

InstalledListener<IFullScreenAdInteractionListener> FullScreenVideoAd::interaction() const {
  std::lock_guard lock(mutex_);
  return interaction_;
}
InstalledListener<IAppDownloadListener> FullScreenVideoAd::download() const {
  std::lock_guard lock(mutex_);
  return download_;
}

// Works like the rewarded show, with the same need for shared ownership, but completion brings no
// reward report.
void FullScreenVideoAd::ShowFullScreenVideoAd() {
  AdPlatform& p = AdPlatform::Instance();
  auto self = shared_from_this();
  auto report = [self, &p](auto call) {
    auto i = self->interaction();
    if (i.listener) p.Deliver(i.mainThread, [l = i.listener, call] { call(*l); });
  };
  if (disposed() || !p.ShowVideo(
                        "full", [report] { report([](IFullScreenAdInteractionListener& l) { l.OnAdShow(); }); },
                        [report] { report([](IFullScreenAdInteractionListener& l) { l.OnVideoComplete(); }); },
                        [report](bool completed) {
                          if (!completed) report([](IFullScreenAdInteractionListener& l) { l.OnSkippedVideo(); });
                          report([](IFullScreenAdInteractionListener& l) { l.OnAdClose(); });
                        }))
    report([](IFullScreenAdInteractionListener& l) { l.OnVideoError(); });
}

// --- Express ---

ExpressAd::ExpressAd(AdSlot slot) : AdHandle("express", std::move(slot)) {}

void ExpressAd::SetSlideIntervalTime(int ms) {
  std::lock_guard lock(mutex_);
  slide_interval_ = ms;
}

int ExpressAd::slideIntervalTime() const {
  std::lock_guard lock(mutex_);
  return slide_interval_;
}

// There is no delivery flag to choose here: download reports of express ads go to the main thread.
void ExpressAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> l) {
  {
    std::lock_guard lock(mutex_);
    download_ = {l, true};
  }
  AdPlatform::Instance().NoteDownloadListener(std::move(l), true);
}

void ExpressAd::SetExpressInteractionListener(std::shared_ptr<IExpressAdInteractionListener> l, bool main) {
  std::lock_guard lock(mutex_);
  interaction_ = {std::move(l), main};
}

InstalledListener<IExpressAdInteractionListener> ExpressAd::interaction() const {
  std::lock_guard lock(mutex_);
  return interaction_;
}
InstalledListener<IAppDownloadListener> ExpressAd::download() const {
  std::lock_guard lock(mutex_);
  return download_;
}

// The flag is set before the platform forgets the ad, so a show request arriving in between finds
// it disposed and is refused. The base call has released the handle's lock by the time ExpressGone
// takes the platform's.
void ExpressAd::Dispose() {
  AdHandle::Dispose();
  AdPlatform::Instance().ExpressGone(this);
}

// --- Splash and native ---

SplashAd::SplashAd(AdSlot slot, int interaction_type) : AdHandle("splash", std::move(slot)), interaction_type_(interaction_type) {}

void SplashAd::SetSplashInteractionListener(std::shared_ptr<ISplashAdInteractionListener> l, bool main) {
  std::lock_guard lock(mutex_);
  interaction_ = {std::move(l), main};
}

// The inner scope ends the handle's lock before the platform is called, as in the other handles.
void SplashAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool main) {
  {
    std::lock_guard lock(mutex_);
    download_ = {l, main};
  }
  AdPlatform::Instance().NoteDownloadListener(std::move(l), main);
}

InstalledListener<ISplashAdInteractionListener> SplashAd::interaction() const {
  std::lock_guard lock(mutex_);
  return interaction_;
}
InstalledListener<IAppDownloadListener> SplashAd::download() const {
  std::lock_guard lock(mutex_);
  return download_;
}

NativeAd::NativeAd(AdSlot slot) : AdHandle("native", std::move(slot)) {}
