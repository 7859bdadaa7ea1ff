// The ad service: the one component that talks to the advertising platform. It initialises the
// platform on its first frame, builds slot requests and loads ads, holds the handles of loaded
// ads and shows them, hears the platform's reports through its listener classes (one log line per
// report; on the main thread also a status line in the scene's status text) and routes the few
// reports that matter to the ad facade. The test panel's controls call the other ad formats.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "game/ads/ads_settings.h"
#include "game/ads/guarded.h"
#include "runtime/core/session.h"
#include "runtime/scene/behaviour.h"
#include "sdk/ad_platform.h"
#include "sdk/java_bridge.h"

class ADController;
class InputField;
class MainThreadQueue;
class Text;
class Toggle;

class ADMgr : public Behaviour {
public:
  std::string_view TypeName() const override { return "ADMgr"; }
  ~ADMgr() override;

  // --- Fields ---
  Text* information = nullptr;
  // Where the status text is when the scene names it from the scene root ("/Canvas/Container/
  // Status"): looked up at creation, once the whole scene is in place.
  std::string informationPath;
  std::shared_ptr<AdLoader> adNative;
  Guarded<std::shared_ptr<RewardVideoAd>> rewardAd;
  Guarded<std::shared_ptr<FullScreenVideoAd>> fullScreenVideoAd;
  InputField* width = nullptr;
  InputField* height = nullptr;
  Guarded<std::shared_ptr<SplashAd>> splashAd;
  Guarded<JavaObject> mBannerAd;
  Guarded<JavaObject> mIntersititialAd;
  Guarded<JavaObject> activity;
  Guarded<JavaObject> mNativeAdManager;
  Guarded<JavaObject> mSplashAdManager;
  static constexpr int SPLASH_TIME_OUT = 3000;
  Guarded<std::shared_ptr<ExpressAd>> mExpressFeedad;
  Guarded<std::shared_ptr<ExpressAd>> mExpressBannerAd;
  Guarded<std::shared_ptr<ExpressAd>> mExpressInterstitialAd;
  // The main thread's id and the delivery flag of every request are the current game's: each
  // session has its own, the flag starting true.
  static inline SessionValue<std::thread::id> mainThreadId{std::thread::id()};
  ADController* adController = nullptr;
  bool showDownloadConfirmDialog = false;
  bool splashClickByDownloadBar = false;
  static inline SessionValue<bool> callbackOnMainThread{true};

  // --- Life cycle ---
  void OnCreate() override;
  void OnFirstFrame() override;
  static void callbackmethod(bool success, const std::string& message);

  // --- Video and banner ads the game uses ---
  // The ad loader, made on first use; every access asks the platform for its permissions.
  std::shared_ptr<AdLoader> AdNative();
  JavaObject GetActivity();
  void LoadFullScreenVideoAd();
  void ShowFullScreenVideoAd();
  void LoadRewardAd();
  void ShowRewardAd();
  void LoadExpressBannerAd();
  void ShowExpressBannerAd();

  // --- Other formats and the test panel's hooks ---
  void LoadSplashAd();
  void LoadExpressSplashAd();
  void LoadNativeBannerAd();
  void ShowNativeBannerAd();
  void LoadNativeIntersititialAd();
  void ShowNativeIntersititialAd();
  void LoadExpressInterstitialAd();
  void ShowExpressInterstitialAd();
  void LoadExpressFeedAd();
  void ShowExpressFeedAd();
  void LoadExpressRewardAd();
  void ShowExpressRewardAd();
  void LoadExpressFullScreenVideoAd();
  void ShowExpressFullScreenVideoAd();
  void DisposeAds();
  void fetchSlotIdClicked();
  void OnTestClientBiddingButtonPress();
  void OnClickTypeValueChanged(Toggle& toggle);
  void OnConfirmDialogValueChanged(Toggle& toggle);
  void OnCallbackThreadChange(Toggle& toggle);
  void setCoppaButtonClicked() {}
  void getCoppaButtonClicked() {}
  int getScreenOrientationConfig() const { return 1; }

  struct Prices {
    double win = std::numeric_limits<double>::quiet_NaN();
    double loss = std::numeric_limits<double>::quiet_NaN();
    std::optional<std::string> lossReason;
    std::optional<std::string> winBidder;
    double setPrice = std::numeric_limits<double>::quiet_NaN();
  };
  Prices getPrice();

  JavaObject GetNativeAdManager();
  JavaObject GetSplashAdManager();
  // Calls a void Java method by name and signature; the converted arguments are released also
  // when the call fails, which is then reported as false.
  static bool CallJavaMethod(const JavaObject& object, const std::string& method, const std::string& signature,
                             std::vector<JavaValue> args);

  // --- Shared by the listeners ---
  // The main-thread test: the current thread is the one that created the service.
  static bool IsMainThread();
  static std::string MainThreadText();  // "True" / "False"
  // Replaces "{0}", "{1}", ... in a log template.
  static std::string Format(std::string_view tmpl, std::initializer_list<std::string> args);
  // The status line; written only on the main thread.
  void SetStatus(const std::string& line);
  // One report: the log line from its template ({0} takes the main-thread test), at error level
  // when asked, then the status line on the main thread.
  void Report(bool error, std::string_view log_template, const std::string& status);
  void ReportLine(bool error, const std::string& line, const std::string& status);
  // Runs work on the main thread: at once when already there, else at the next tick (nothing
  // when the service has gone by then).
  void RunOnMainThread(std::function<void()> work);
  bool adsEnabled() const { return settings_.has_value(); }
  const std::optional<AdsSettings>& settings() const { return settings_; }

  // The Java side: the runtime's player class with the current activity, and the platform's
  // manager classes with the methods the service calls (void, taking a context and an ad).
  static constexpr const char* kPlayerClass = "org.runtime.player.RuntimePlayer";
  static constexpr const char* kManagerClass = "com.adplatform.sim.AdManagerHolder";
  static constexpr const char* kShowSplash = "showSplashAd";
  static constexpr const char* kShowSplashSignature = "(Landroid/content/Context;Lcom/adplatform/sim/SplashAd;)V";
  static constexpr const char* kDestorySplash = "destorySplashView";
  static constexpr const char* kDestorySplashSignature = "(Landroid/content/Context;)V";
  static constexpr const char* kShowNativeBanner = "showNativeBannerAd";
  static constexpr const char* kShowNativeInterstitial = "showNativeIntersititialAd";
  static constexpr const char* kShowNativeSignature = "(Landroid/content/Context;Lcom/adplatform/sim/NativeAd;)V";

  // The panel's paths and the screen-size rule of the native and interstitial sizes.
  static constexpr const char* kPanel = "Canvas/Container/";
  // A panel field's text as a 32-bit decimal integer (blanks around it allowed); nothing when it
  // is none.
  static std::optional<int> ParseInt32(const std::string& text);
  // A price, NaN when the text is no number.
  static double ParsePrice(const std::string& text);
  static int ExpressBannerHeight(int screen_width) { return (screen_width / 600) * 90; }

private:
  std::string SlotId(std::string_view kind) const;
  // What every slot request but the splash ones carries: the slot id of its kind, the accepted
  // image size, deep links and the download type.
  AdSlot SlotRequest(std::string_view kind, int imageWidth, int imageHeight) const;
  AdSlot VideoSlot(std::string_view kind) const;
  // With advertising off (no usable settings) nothing is requested; the log says so once per load.
  bool AdsOff(std::string_view what) const;
  // A show with nothing held: the error log and the status text say to load first.
  void NothingHeld();
  bool FindSizeFields();
  void SizesFromPanel(int& w, int& h, int per, int ratio);
  InputField* PanelField(const std::string& path);

  std::optional<AdsSettings> settings_;
  MainThreadQueue* main_queue_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
