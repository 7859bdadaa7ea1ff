// The simulated advertising platform's vocabulary: the slot request a load describes, the privacy
// configuration and application settings it initialises with, and the listener interfaces through
// which it reports. The ad service of the game implements these interfaces; the platform calls
// them on the main thread (delivery flag true) or on a thread of its own (false).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/java_bridge.h"

class RewardVideoAd;
class FullScreenVideoAd;
class ExpressAd;
class SplashAd;
class NativeAd;

// What a load asks for. Each kind of load fills only some of the fields.
struct AdSlot {
  std::string codeId;            // the slot's id issued by the platform
  int imageWidth = 0;            // accepted image size in pixels
  int imageHeight = 0;
  float expressWidth = 0;        // express view accepted size
  float expressHeight = 0;
  bool supportDeepLink = false;
  int adCount = 1;
  int orientation = 0;           // 0 vertical, 1 horizontal
  int downloadType = 0;          // 0 no confirmation popup, 1 with one
  std::string userId;
  std::string mediaExtra;
  int splashButtonType = 0;      // 1 full-screen button, 2 download bar
  int nativeAdType = -1;         // 0 banner, 1 interaction
};

enum class AdOrientation { VERTICAL = 0, HORIZONTAL = 1 };

struct AdPrivacyConfig {
  bool canUseWriteExternal = true;
  bool canReadWifiState = true;
  bool canUseLocation = true;
  bool canReadAppList = true;
  bool canUsePhoneState = true;
  std::string macAddress;
  double latitude = 0;
  double longitude = 0;
  std::string devImei;
  std::string devOaid;
};

enum class AdSlotType { Unknown, Banner, Interstitial, Splash, Feed, RewardVideo, FullScreenVideo, Draw };
const char* AdSlotTypeName(AdSlotType type);

// The platform's own settings for the application, issued with the application's account.
struct AdAppSettings {
  std::string appId;
  std::string appName;
  bool debug = false;
  int rewardAmount = 1;
  std::string rewardName = "reward";
  struct CodeGroup {
    std::string slotId;
    AdSlotType type = AdSlotType::Unknown;
  };
  std::map<int64_t, CodeGroup> codeGroups;  // slot lookup by code group id
};

class IRewardVideoAdListener {
public:
  virtual ~IRewardVideoAdListener() = default;
  virtual void OnError(int code, const std::string& message) = 0;
  virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
  virtual void OnRewardVideoCached() = 0;
  virtual void OnExpressRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
  virtual void OnRewardVideoCached(std::shared_ptr<RewardVideoAd> ad) = 0;
};

class IFullScreenVideoAdListener {
public:
  virtual ~IFullScreenVideoAdListener() = default;
  virtual void OnError(int code, const std::string& message) = 0;
  virtual void OnFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd> ad) = 0;
  virtual void OnFullScreenVideoCached() = 0;
  virtual void OnExpressFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd> ad) = 0;
  virtual void OnFullScreenVideoCached(std::shared_ptr<FullScreenVideoAd> ad) = 0;
};

class IRewardAdInteractionListener {
public:
  virtual ~IRewardAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdVideoBarClick() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnVideoComplete() = 0;
  virtual void OnVideoSkip() = 0;
  virtual void OnVideoError() = 0;
  virtual void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) = 0;
};

class IFullScreenAdInteractionListener {
public:
  virtual ~IFullScreenAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdVideoBarClick() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnVideoComplete() = 0;
  virtual void OnSkippedVideo() = 0;
  virtual void OnVideoError() = 0;
};

class IExpressAdListener {
public:
  virtual ~IExpressAdListener() = default;
  virtual void OnError(int code, const std::string& message) = 0;
  virtual void OnExpressAdLoad(std::vector<std::shared_ptr<ExpressAd>> ads) = 0;
};

class IExpressAdInteractionListener {
public:
  virtual ~IExpressAdInteractionListener() = default;
  virtual void OnAdViewRenderSucc(ExpressAd* ad, float width, float height) = 0;
  virtual void OnAdViewRenderError(ExpressAd* ad, int code, const std::string& message) = 0;
  virtual void OnAdShow(ExpressAd* ad) = 0;
  virtual void OnAdClicked(ExpressAd* ad) = 0;
  virtual void OnAdClose(ExpressAd* ad) = 0;
  virtual void onAdRemoved(ExpressAd* ad) = 0;
};

class IDislikeInteractionCallback {
public:
  virtual ~IDislikeInteractionCallback() = default;
  virtual void OnSelected(int index, const std::string& reason, bool enforce) = 0;
  virtual void OnCancel() = 0;
  virtual void OnShow() = 0;
};

class IAppDownloadListener {
public:
  virtual ~IAppDownloadListener() = default;
  virtual void OnIdle() = 0;
  virtual void OnDownloadActive(int64_t totalBytes, int64_t currBytes, const std::string& fileName, const std::string& appName) = 0;
  virtual void OnDownloadPaused(int64_t totalBytes, int64_t currBytes, const std::string& fileName, const std::string& appName) = 0;
  virtual void OnDownloadFailed(int64_t totalBytes, int64_t currBytes, const std::string& fileName, const std::string& appName) = 0;
  virtual void OnDownloadFinished(int64_t totalBytes, const std::string& fileName, const std::string& appName) = 0;
  virtual void OnInstalled(const std::string& fileName, const std::string& appName) = 0;
};

class ISplashAdListener {
public:
  virtual ~ISplashAdListener() = default;
  virtual void OnError(int code, const std::string& message) = 0;
  virtual void OnSplashAdLoad(std::shared_ptr<SplashAd> ad) = 0;
  virtual void OnTimeout() = 0;
};

class ISplashAdInteractionListener {
public:
  virtual ~ISplashAdInteractionListener() = default;
  virtual void OnAdClicked(int type) = 0;
  virtual void OnAdShow(int type) = 0;
  virtual void OnAdSkip() = 0;
  virtual void OnAdTimeOver() = 0;
  virtual void OnAdClose() = 0;
};

class INativeAdListener {
public:
  virtual ~INativeAdListener() = default;
  virtual void OnError(int code, const std::string& message) = 0;
  // The ads as a Java list of the platform's native ad objects, and the load's handle.
  virtual void OnNativeAdLoad(const JavaObject& list, std::shared_ptr<NativeAd> ad) = 0;
};

class INativeAdInteractionListener {
public:
  virtual ~INativeAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdClicked() = 0;
  virtual void OnAdCreativeClick() = 0;
};

class ISlotGroupListener {
public:
  virtual ~ISlotGroupListener() = default;
  virtual void onComplete(const std::string& slotId, AdSlotType type, int errorCode, const std::string& errorMsg) = 0;
};
