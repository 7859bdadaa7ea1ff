// Handles of loaded advertisements of the simulated platform: what the ad service holds between a
// load report and the show. A handle keeps the listeners installed on it, each with its delivery
// flag; its methods may be called from any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "sdk/ad_types.h"
#include "sdk/java_bridge.h"

// A copy of state read, and a replacement written, under the lock that guards it, so no thread
// ever sees it half written.
template <typename T>
T LockedRead(std::mutex& lock, const T& state) {
  std::lock_guard guard(lock);
  return state;
}
template <typename T>
void LockedWrite(std::mutex& lock, T& state, std::type_identity_t<T> value) {
  std::lock_guard guard(lock);
  state = std::move(value);
}

template <typename Listener>
struct InstalledListener {
  std::shared_ptr<Listener> listener;
  bool mainThread = true;
};

// One listener a handle keeps, with its delivery flag. It is guarded by the handle's own lock, so
// a listener installed on one thread is seen whole by a report running on another.
template <typename Listener>
class ListenerSlot {
public:
  explicit ListenerSlot(std::mutex& lock) : lock_(lock) {}
  void Install(std::shared_ptr<Listener> l, bool mainThread) { LockedWrite(lock_, installed_, {std::move(l), mainThread}); }
  InstalledListener<Listener> Get() const { return LockedRead(lock_, installed_); }

private:
  std::mutex& lock_;
  InstalledListener<Listener> installed_;
};

// What every handle has: the slot it was loaded for, disposal, and client bidding reports.
class AdHandle {
public:
  AdHandle(std::string kind, AdSlot slot);
  virtual ~AdHandle() = default;
  AdHandle(const AdHandle&) = delete;
  AdHandle& operator=(const AdHandle&) = delete;

  const std::string& kind() const { return kind_; }
  const AdSlot& slot() const { return slot_; }
  // The ad as the platform's Java object (what the Java managers take).
  const JavaObject& handle() const { return java_; }

  virtual void Dispose();
  bool disposed() const;

  bool supportsClientBidding() const;
  void SetSupportsClientBidding(bool on);
  void Win(double price);
  void Loss(double price, std::optional<std::string> reason, std::optional<std::string> bidder);
  void SetPrice(double price);
  // The bidding reports so far ("win 2", "loss 1.5 outbid -", "price 3").
  std::vector<std::string> biddingReports() const;

protected:
  mutable std::mutex mutex_;

private:
  void NoteBidding(std::string report);

  std::string kind_;
  AdSlot slot_;
  JavaObject java_;
  bool disposed_ = false;
  bool bidding_ = true;
  std::vector<std::string> bidding_reports_;
};

class RewardVideoAd : public AdHandle, public std::enable_shared_from_this<RewardVideoAd> {
public:
  explicit RewardVideoAd(AdSlot slot, std::map<std::string, std::string> extra);
  void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l, bool callbackOnMainThread) {
    interaction_.Install(std::move(l), callbackOnMainThread);
  }
  void SetAgainRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l, bool callbackOnMainThread) {
    again_.Install(std::move(l), callbackOnMainThread);
  }
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool callbackOnMainThread);
  std::map<std::string, std::string> GetMediaExtraInfo() const { return LockedRead(mutex_, extra_); }
  void ShowRewardVideoAd();

  InstalledListener<IRewardAdInteractionListener> interaction() const { return interaction_.Get(); }
  InstalledListener<IRewardAdInteractionListener> againInteraction() const { return again_.Get(); }
  InstalledListener<IAppDownloadListener> download() const { return download_.Get(); }

private:
  std::map<std::string, std::string> extra_;
  ListenerSlot<IRewardAdInteractionListener> interaction_{mutex_}, again_{mutex_};
  ListenerSlot<IAppDownloadListener> download_{mutex_};
};

class FullScreenVideoAd : public AdHandle, public std::enable_shared_from_this<FullScreenVideoAd> {
public:
  explicit FullScreenVideoAd(AdSlot slot, std::map<std::string, std::string> extra);
  void SetFullScreenVideoAdInteractionListener(std::shared_ptr<IFullScreenAdInteractionListener> l, bool callbackOnMainThread) {
    interaction_.Install(std::move(l), callbackOnMainThread);
  }
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool callbackOnMainThread);
  std::map<std::string, std::string> GetMediaExtraInfo() const { return LockedRead(mutex_, extra_); }
  void ShowFullScreenVideoAd();

  InstalledListener<IFullScreenAdInteractionListener> interaction() const { return interaction_.Get(); }
  InstalledListener<IAppDownloadListener> download() const { return download_.Get(); }

private:
  std::map<std::string, std::string> extra_;
  ListenerSlot<IFullScreenAdInteractionListener> interaction_{mutex_};
  ListenerSlot<IAppDownloadListener> download_{mutex_};
};

// Express (template-rendered) ads: banners, interstitials, feed ads.
class ExpressAd : public AdHandle, public std::enable_shared_from_this<ExpressAd> {
public:
  explicit ExpressAd(AdSlot slot);
  // Disposing also takes it off the screen.
  void Dispose() override;
  void SetSlideIntervalTime(int milliseconds);
  int slideIntervalTime() const;
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> l);
  void SetExpressInteractionListener(std::shared_ptr<IExpressAdInteractionListener> l, bool callbackOnMainThread) {
    interaction_.Install(std::move(l), callbackOnMainThread);
  }
  InstalledListener<IExpressAdInteractionListener> interaction() const { return interaction_.Get(); }
  InstalledListener<IAppDownloadListener> download() const { return download_.Get(); }

private:
  int slide_interval_ = 0;
  ListenerSlot<IExpressAdInteractionListener> interaction_{mutex_};
  ListenerSlot<IAppDownloadListener> download_{mutex_};
};

class SplashAd : public AdHandle {
public:
  SplashAd(AdSlot slot, int interaction_type);
  void SetSplashInteractionListener(std::shared_ptr<ISplashAdInteractionListener> l, bool callbackOnMainThread) {
    interaction_.Install(std::move(l), callbackOnMainThread);
  }
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool callbackOnMainThread);
  int GetInteractionType() const { return interaction_type_; }
  InstalledListener<ISplashAdInteractionListener> interaction() const { return interaction_.Get(); }
  InstalledListener<IAppDownloadListener> download() const { return download_.Get(); }

private:
  int interaction_type_;
  ListenerSlot<ISplashAdInteractionListener> interaction_{mutex_};
  ListenerSlot<IAppDownloadListener> download_{mutex_};
};

// The handle a native load reports beside its Java list of ads.
class NativeAd : public AdHandle {
public:
  explicit NativeAd(AdSlot slot);
};
