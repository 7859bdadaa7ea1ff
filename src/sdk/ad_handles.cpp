// Handles of loaded ads of the simulated platform; see ad_handles.h.
#include "sdk/ad_handles.h"

#include <cmath>

#include "runtime/core/float_text.h"
#include "sdk/ad_platform.h"

AdHandle::AdHandle(std::string kind, AdSlot slot)
    : kind_(std::move(kind)), slot_(std::move(slot)), java_(JavaObject::Make("com.adplatform.sim." + kind_)) {}

void AdHandle::Dispose() { LockedWrite(mutex_, disposed_, true); }

bool AdHandle::disposed() const { return LockedRead(mutex_, disposed_); }

bool AdHandle::supportsClientBidding() const { return LockedRead(mutex_, bidding_); }

void AdHandle::SetSupportsClientBidding(bool on) { LockedWrite(mutex_, bidding_, on); }

void AdHandle::Win(double price) { NoteBidding("win " + float_text::General(price)); }

void AdHandle::Loss(double price, std::optional<std::string> reason, std::optional<std::string> bidder) {
  NoteBidding("loss " + float_text::General(price) + " " + reason.value_or("-") + " " + bidder.value_or("-"));
}

void AdHandle::SetPrice(double price) { NoteBidding("price " + float_text::General(price)); }

void AdHandle::NoteBidding(std::string report) {
  std::lock_guard lock(mutex_);
  bidding_reports_.push_back(std::move(report));
}

std::vector<std::string> AdHandle::biddingReports() const { return LockedRead(mutex_, bidding_reports_); }

namespace {
// The platform raises download stages on the listener installed last, whichever handle has it.
void InstallDownload(ListenerSlot<IAppDownloadListener>& slot, std::shared_ptr<IAppDownloadListener> l, bool main) {
  slot.Install(l, main);
  AdPlatform::Instance().NoteDownloadListener(std::move(l), main);
}

// A video handle's show. Each report goes to the interaction listener installed on the handle at
// the moment the report comes, on the thread its delivery flag chose: the show at once; once the
// video has played to its end, what `on_complete` sends; on close, `skipped` when it had not
// played to its end, then the close; the error instead of all of them when the handle was disposed
// or another full-screen ad is showing.
template <typename Ad, typename OnComplete, typename Skipped>
void ShowVideoHandle(std::shared_ptr<Ad> self, const char* kind, OnComplete on_complete, Skipped skipped) {
  using Listener = typename decltype(self->interaction().listener)::element_type;
  AdPlatform& p = AdPlatform::Instance();
  auto report = [self, &p](auto call) {
    auto i = self->interaction();
    if (i.listener) p.Deliver(i.mainThread, [l = i.listener, call] { call(*l); });
  };
  if (self->disposed() || !p.ShowVideo(
                              kind, [report] { report([](Listener& l) { l.OnAdShow(); }); },
                              [report, on_complete] { on_complete(report); },
                              [report, skipped](bool completed) {
                                if (!completed) report(skipped);
                                report([](Listener& l) { l.OnAdClose(); });
                              }))
    report([](Listener& l) { l.OnVideoError(); });
}
}  // namespace

// --- Rewarded video ---

RewardVideoAd::RewardVideoAd(AdSlot slot, std::map<std::string, std::string> extra)
    : AdHandle("reward", std::move(slot)), extra_(std::move(extra)) {}

void RewardVideoAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool main) { InstallDownload(download_, std::move(l), main); }

void RewardVideoAd::ShowRewardVideoAd() {
  ShowVideoHandle(
      shared_from_this(), "reward",
      [](auto report) {
        // The reward is the one the application settings name at the moment it is earned.
        AdAppSettings s = AdPlatform::Instance().settings();
        report([](IRewardAdInteractionListener& l) { l.OnVideoComplete(); });
        report([s](IRewardAdInteractionListener& l) { l.OnRewardVerify(true, s.rewardAmount, s.rewardName); });
      },
      [](IRewardAdInteractionListener& l) { l.OnVideoSkip(); });
}

// --- Full-screen video ---

FullScreenVideoAd::FullScreenVideoAd(AdSlot slot, std::map<std::string, std::string> extra)
    : AdHandle("full", std::move(slot)), extra_(std::move(extra)) {}

void FullScreenVideoAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool main) {
  InstallDownload(download_, std::move(l), main);
}

void FullScreenVideoAd::ShowFullScreenVideoAd() {
  ShowVideoHandle(
      shared_from_this(), "full", [](auto report) { report([](IFullScreenAdInteractionListener& l) { l.OnVideoComplete(); }); },
      [](IFullScreenAdInteractionListener& l) { l.OnSkippedVideo(); });
}

// --- Express ---

ExpressAd::ExpressAd(AdSlot slot) : AdHandle("express", std::move(slot)) {}

void ExpressAd::SetSlideIntervalTime(int ms) { LockedWrite(mutex_, slide_interval_, ms); }

int ExpressAd::slideIntervalTime() const { return LockedRead(mutex_, slide_interval_); }

// Express ads always report downloads on the main thread.
void ExpressAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> l) { InstallDownload(download_, std::move(l), true); }

void ExpressAd::Dispose() {
  AdHandle::Dispose();
  AdPlatform::Instance().ExpressGone(this);
}

// --- Splash and native ---

SplashAd::SplashAd(AdSlot slot, int interaction_type) : AdHandle("splash", std::move(slot)), interaction_type_(interaction_type) {}

void SplashAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool main) { InstallDownload(download_, std::move(l), main); }

NativeAd::NativeAd(AdSlot slot) : AdHandle("native", std::move(slot)) {}
