// Handles of loaded advertisements of the simulated platform: what the ad service holds between a
// load report and the show. A handle keeps the listeners installed on it, each with its delivery
// flag; its methods may be called from any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform/ad_types.h"
#include "runtime/platform/java_bridge.h"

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
  std::string kind_;
  AdSlot slot_;
  JavaObject java_;
  bool disposed_ = false;
  bool bidding_ = true;
  std::vector<std::string> bidding_reports_;
};

template <typename Listener>
struct InstalledListener {
  std::shared_ptr<Listener> listener;
  bool mainThread = true;
};

class RewardVideoAd : public AdHandle, public std::enable_shared_from_this<RewardVideoAd> {
public:
  explicit RewardVideoAd(AdSlot slot, std::map<std::string, std::string> extra);
  void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l, bool callbackOnMainThread);
  void SetAgainRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l, bool callbackOnMainThread);
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool callbackOnMainThread);
  std::map<std::string, std::string> GetMediaExtraInfo() const;
  void ShowRewardVideoAd();

  InstalledListener<IRewardAdInteractionListener> interaction() const;
  InstalledListener<IRewardAdInteractionListener> againInteraction() const;
  InstalledListener<IAppDownloadListener> download() const;

private:
  std::map<std::string, std::string> extra_;
  InstalledListener<IRewardAdInteractionListener> interaction_, again_;
  InstalledListener<IAppDownloadListener> download_;
};

class FullScreenVideoAd : public AdHandle, public std::enable_shared_from_this<FullScreenVideoAd> {
public:
  explicit FullScreenVideoAd(AdSlot slot, std::map<std::string, std::string> extra);
  void SetFullScreenVideoAdInteractionListener(std::shared_ptr<IFullScreenAdInteractionListener> l, bool callbackOnMainThread);
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool callbackOnMainThread);
  std::map<std::string, std::string> GetMediaExtraInfo() const;
  void ShowFullScreenVideoAd();

  InstalledListener<IFullScreenAdInteractionListener> interaction() const;
  InstalledListener<IAppDownloadListener> download() const;

private:
  std::map<std::string, std::string> extra_;
  InstalledListener<IFullScreenAdInteractionListener> interaction_;
  InstalledListener<IAppDownloadListener> download_;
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
  void SetExpressInteractionListener(std::shared_ptr<IExpressAdInteractionListener> l, bool callbackOnMainThread);
  InstalledListener<IExpressAdInteractionListener> interaction() const;
  InstalledListener<IAppDownloadListener> download() const;

private:
  int slide_interval_ = 0;
  InstalledListener<IExpressAdInteractionListener> interaction_;
  InstalledListener<IAppDownloadListener> download_;
};

class SplashAd : public AdHandle {
public:
  SplashAd(AdSlot slot, int interaction_type);
  void SetSplashInteractionListener(std::shared_ptr<ISplashAdInteractionListener> l, bool callbackOnMainThread);
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool callbackOnMainThread);
  int GetInteractionType() const { return interaction_type_; }
  InstalledListener<ISplashAdInteractionListener> interaction() const;
  InstalledListener<IAppDownloadListener> download() const;

private:
  int interaction_type_;
  InstalledListener<ISplashAdInteractionListener> interaction_;
  InstalledListener<IAppDownloadListener> download_;
};

// The handle a native load reports beside its Java list of ads.
class NativeAd : public AdHandle {
public:
  explicit NativeAd(AdSlot slot);
};
