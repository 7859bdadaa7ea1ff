// The simulated advertising platform. It stands where the real platform's SDK would: the ad
// service initialises it, loads ads through its loader, shows them and hears back through
// listeners. Loads answer after a delay counted on the platform loop's clock, which runs on while
// the game is paused (so a headless run is the same every time), with a fill, an error or nothing,
// as set. Reports go through the main-thread queue when a request's delivery flag is true,
// otherwise they run on the platform's own thread; by default the caller then waits for that
// thread to finish them (lockstep), so runs stay deterministic while the report still runs off the
// main thread. What it shows on the device's screen is told to a screen listener (the shell above
// the scene draws it); the platform itself knows nothing of the scene.
//
// The parts: ad_platform.cpp (state, settings, delivery, the test controls), ad_platform_thread
// (the platform's own thread), ad_platform_loads.cpp (the loader), ad_platform_shows.cpp (videos,
// inline ads, the native ad manager), ad_platform_lookup.cpp (slot lookup, bidding).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ad_handles.h"
#include "sdk/ad_platform_thread.h"
#include "sdk/ad_types.h"

enum class AdFillMode { Fill, Error, Silent };

// One load request as the platform received it.
struct AdRequest {
  std::string kind;  // "reward", "full", "banner", "splash", "native", "interstitial", "feed"
  AdSlot slot;
  bool callbackOnMainThread = true;
  int timeoutMs = 0;  // splash loads with a time-out
};

class AdLoader {
public:
  void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> l, bool callbackOnMainThread);
  void LoadFullScreenVideoAd(const AdSlot& slot, std::shared_ptr<IFullScreenVideoAdListener> l, bool callbackOnMainThread);
  void LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool callbackOnMainThread);
  void LoadExpressInterstitialAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool callbackOnMainThread);
  void LoadNativeExpressAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> l, bool callbackOnMainThread);
  void LoadSplashAd(const AdSlot& slot, std::shared_ptr<ISplashAdListener> l, int timeoutMs, bool callbackOnMainThread);
  void LoadSplashAd(const AdSlot& slot, std::shared_ptr<ISplashAdListener> l, bool callbackOnMainThread);
  void LoadNativeAd(const AdSlot& slot, std::shared_ptr<INativeAdListener> l, bool callbackOnMainThread);
};

// The platform's single native ad manager: shows and destroys express ads.
class NativeAdManager {
public:
  void ShowExpressBannerAd(const JavaObject& activity, const JavaObject& ad, std::shared_ptr<IExpressAdInteractionListener> l,
                           std::shared_ptr<IDislikeInteractionCallback> dislike, bool callbackOnMainThread);
  void ShowExpressInterstitialAd(const JavaObject& activity, const JavaObject& ad, std::shared_ptr<IExpressAdInteractionListener> l,
                                 bool callbackOnMainThread);
  void ShowExpressFeedAd(const JavaObject& activity, const JavaObject& ad, std::shared_ptr<IExpressAdInteractionListener> l,
                         std::shared_ptr<IDislikeInteractionCallback> dislike, bool callbackOnMainThread);
  void DestoryExpressAd(const JavaObject& ad);
};

class AdPlatform {
public:
  // The current session's platform (runtime/core/session.h): each game has one of its own, made
  // at its first use, with its own thread when it needs one, and gone with the session.
  static AdPlatform& Instance();
  ~AdPlatform();

  // Initialise: the callback hears success (an application id is set) or failure, on the main
  // thread at the next tick.
  void Init(const AdPrivacyConfig& config, AdAppSettings settings, std::function<void(bool, const std::string&)> callback);
  bool initialised() const;
  AdPrivacyConfig privacyConfig() const;

  std::shared_ptr<AdLoader> CreateAdNative(const JavaObject& activity);
  void RequestPermissionIfNecessary();
  int permissionRequests() const { return permission_requests_.load(); }
  NativeAdManager& nativeAdManager() { return native_manager_; }

  // Slot lookup by code group; the listener always hears back on the platform's thread.
  void FetchSlotByCodeGroup(int64_t codeGroupId, std::shared_ptr<ISlotGroupListener> l);
  // The main-thread dispatcher: runs the task on the main thread at the next tick.
  void PostToMainThread(std::function<void()> task);

  // Client bidding for native ads' Java objects; an empty object or a price that is not a number
  // is skipped.
  void BiddingWin(const JavaObject& ad, double price);
  void BiddingLoss(const JavaObject& ad, double price, std::optional<std::string> reason, std::optional<std::string> bidder);
  void BiddingSetPrice(const JavaObject& ad, double price);
  std::vector<std::string> TakeNativeBiddingReports();

  // --- What tests and the driver control ---
  void SetFillMode(AdFillMode mode);
  AdFillMode fillMode() const;
  void SetLoadDelay(double seconds);
  double loadDelay() const;
  // How long a video plays before it counts as watched to the end.
  void SetVideoLength(double seconds);
  // Lockstep: a report handed to the platform thread is finished before the frame goes on.
  void SetLockstep(bool on);
  // Waits until the platform thread has run everything handed to it.
  void WaitIdle();

  // What the device's screen shows of the platform: a full-screen ad in front of everything, a
  // banner or feed ad at the bottom. The listener hears every change, on the main thread; the
  // platform keeps one (a new one replaces it, an empty one removes it).
  void SetScreenListener(std::function<void()> changed);
  // The full-screen ad now showing ("reward", "full", "interstitial"), empty when none.
  std::string VideoShowing() const;
  // Whether a banner or a feed ad is showing.
  bool InlineShowing() const;
  // Seconds until the full-screen ad now showing has played to its end (0 when none shows).
  double VideoSecondsLeft() const;

  // The player closes the full-screen ad now showing; false when none shows.
  bool CloseShowing();
  // The player picks a dislike reason on the banner (or feed ad) now showing.
  bool RaiseDislike(int index, const std::string& reason);
  // A download stage of the showing ad's app ("active", "paused", "failed", "finished", "installed", "idle").
  bool RaiseDownload(const std::string& stage);

  // "none", "reward", "full", "interstitial", "splash", or an inline ad: "banner", "feed".
  std::string ShowingName() const;
  // Every load asked for in this session.
  int loadCount() const;
  // The latest loads asked for and shows noted, oldest first, for tests and the driver: a session
  // of any length keeps only the last kKeptEntries of each.
  static constexpr size_t kKeptEntries = 64;
  std::vector<AdRequest> requests() const;
  std::vector<std::string> TakeShowLog();

  // Drops every pending report and everything shown, so no listener of a client that goes away is
  // called again; the settings stay.
  void DropClients();

  // Used by the platform's own parts.
  void Deliver(bool mainThread, std::function<void()> report);
  // A step on the platform loop's clock (see PlatformLoop::After); none without a loop.
  void After(double seconds, std::function<void()> step);
  // The platform loop's clock, 0 without a loop.
  static double Now();
  void Request(AdRequest r);
  bool ShowVideo(std::string kind, std::function<void()> on_show, std::function<void()> on_complete,
                 std::function<void(bool completed)> on_close);
  void ShowInline(std::string kind, std::shared_ptr<ExpressAd> ad, std::shared_ptr<IExpressAdInteractionListener> interaction,
                  std::shared_ptr<IDislikeInteractionCallback> dislike, bool mainThread);
  void NoteDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool mainThread);
  int splashInteractionType() const;
  void SetSplashInteractionType(int type);
  void RegisterExpress(const std::shared_ptr<ExpressAd>& ad);
  std::shared_ptr<ExpressAd> FindExpress(const JavaObject& java) const;
  void ExpressGone(const ExpressAd* ad);
  void NoteShow(std::string what);
  AdAppSettings settings() const;

private:
  AdPlatform();
  // Tells the screen listener, on the main thread, that what the screen shows has changed.
  void ScreenChanged();
  // NoteShow with mutex_ held: every entry of the show log comes through here, so it keeps only
  // the latest kKeptEntries.
  void NoteShowLocked(std::string what);

  mutable std::mutex mutex_;
  std::unique_ptr<AdPlatformThread> worker_;
  std::atomic<uint64_t> generation_{0};
  std::atomic<int> permission_requests_{0};
  NativeAdManager native_manager_;

  bool initialised_ = false;
  AdPrivacyConfig config_;
  AdAppSettings settings_;
  AdFillMode fill_ = AdFillMode::Fill;
  double delay_ = 0.5;
  double video_length_ = 5;
  bool lockstep_ = true;
  uint64_t next_video_ = 0;
  int load_count_ = 0;
  std::deque<AdRequest> requests_;
  std::deque<std::string> show_log_;
  std::vector<std::string> native_bidding_;
  std::map<const void*, std::weak_ptr<ExpressAd>> express_;

  struct Video {
    std::string kind;
    std::function<void(bool)> on_close;
    bool completed = false;
    uint64_t id = 0;
    double ends = 0;  // the platform clock's time at which it has played to its end
  };
  std::function<void()> screen_listener_;
  std::optional<Video> video_;
  struct Inline {
    std::string kind;
    std::shared_ptr<ExpressAd> ad;
    std::shared_ptr<IExpressAdInteractionListener> interaction;
    std::shared_ptr<IDislikeInteractionCallback> dislike;
    bool mainThread = true;
  };
  InstalledListener<IAppDownloadListener> last_download_;
  int splash_interaction_type_ = 3;
  std::optional<Inline> banner_, feed_;
};
