// The ad service's other formats and the test panel's hooks: sizes from the panel, native,
// splash, express interstitial and feed ads, disposal, the slot lookup, client bidding and the
// option toggles.
#include <cmath>

#include "ads_scene.h"
#include "game/ads/ad_test_panel.h"
#include "game/ads/native_ad_listener.h"
#include "game/ads/splash_ad_listener.h"
#include "runtime/platform/screen.h"
#include "runtime/scene/button.h"
#include "runtime/scene/input_field.h"
#include "runtime/scene/toggle.h"
#include "sdk/java_bridge.h"

namespace {

// Exercises the service's remaining ad formats by typing into the panel's fields, asking for a
// load or show, and comparing the request the platform received with the log lines and status
// text. Loads are given 0.6 s to report, and reports raised by hand get one frame. Java managers
// are objects installed in the bridge, whose recorded calls tell whether a show or destroy got
// through. Lines() and TakeCalls() empty what they return, so each check covers only what happened
// since the previous one.
class Formats : public AdsScene {
protected:
  void SetUp() override {
    AdsScene::SetUp();
    // Sizes fall back to the screen's when no usable width is typed, which is where the 1080 and
    // 1920 in the expectations come from.
    Screen::SetSize(1080, 1920);
  }
  InputField* Field(const std::string& path) {
    return runtime->root().Find("Canvas/Container/" + path)->GetComponent<InputField>();
  }
  void Type(const std::string& path, const std::string& text) { Field(path)->SetText(text); }
  // Needs at least one request to have been made. It returns a copy, which stays unchanged while
  // later loads add requests.
  AdRequest Last() { return platform().requests().back(); }
  // A Java splash manager (or native-ad manager) that the desktop stand-in answers with.
  JavaObject InstallManager(const char* getter, const char* class_name) {
    JavaObject m = JavaObject::Make(class_name);
    // The bridge finds the getter by class and name, so whatever signature the service passes, it
    // receives this object.
    JavaBridge::SetStaticGetter(ADMgr::kManagerClass, getter, m);
    return m;
  }
};

TEST_F(Formats, NativeBannerSizeFromThePanel) {
  struct Case {
    const char *w, *h;
    int width, height;
  };
  // The heights without a typed value match 257 times the whole number of 600s in the width: 1300
  // gives 2 * 257 = 514, 700 and 1080 give 257, and 500 gives 0. A typed height wins, as with 99.
  // Spaces around a number are accepted, and text that is no number counts as an empty field.
  const Case cases[] = {{"", "", 1080, 257}, {"1300", "", 1300, 514}, {" 700 ", "", 700, 257}, {"abc", "", 1080, 257},
                        {"500", "", 500, 0},  {"200", "99", 200, 99}};
  for (const Case& c : cases) {
    Type("ExpressNativeSlot/Width", c.w);
    Type("ExpressNativeSlot/Height", c.h);
    // Asked for before the interstitial has found the fields: it finds them itself.
    service->LoadNativeBannerAd();
    AdRequest r = Last();
    EXPECT_EQ(r.kind, "native");
    EXPECT_EQ(r.slot.imageWidth, c.width) << c.w;
    EXPECT_EQ(r.slot.imageHeight, c.height) << c.w;
    EXPECT_EQ(r.slot.nativeAdType, 0);
    EXPECT_EQ(r.slot.codeId, "948210306");
  }
}

TEST_F(Formats, ExpressInterstitialSizeFromThePanel) {
  // The heights match 300 times the whole number of 200s in the width: 1080 gives 5 * 300 = 1500,
  // 400 gives 600 and 150 gives 0.
  for (auto [w, width, height] : {std::tuple{"", 1080, 1500}, {"150", 150, 0}, {"400", 400, 600}}) {
    Type("ExpressNativeSlot/Width", w);
    Type("ExpressNativeSlot/Height", "");
    service->LoadExpressInterstitialAd();
    AdRequest r = Last();
    EXPECT_EQ(r.kind, "interstitial");
    EXPECT_FLOAT_EQ(r.slot.expressWidth, float(width)) << w;
    EXPECT_FLOAT_EQ(r.slot.expressHeight, float(height)) << w;
    // The typed width changes only the express size; the image size stays that of the screen.
    EXPECT_EQ(r.slot.imageWidth, 1080);
    EXPECT_EQ(r.slot.imageHeight, 1920);
  }
}

TEST_F(Formats, WithoutThePanelNothingIsRequested) {
  // The fields are found by path, so renaming the container makes every field below it
  // unreachable.
  runtime->root().Find("Canvas/Container")->SetName("Elsewhere");
  service->LoadExpressInterstitialAd();
  service->LoadNativeBannerAd();
  EXPECT_EQ(platform().loadCount(), 0);
  auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  // Only the first line is compared: the width field is the first one missed.
  EXPECT_EQ(lines[0], "E ADMgr: no input field at \"Canvas/Container/ExpressNativeSlot/Width\"");
}

TEST_F(Formats, NativeLoadFillsBothNativeFieldsAndAnEmptyListChangesNothing) {
  service->LoadNativeIntersititialAd();
  EXPECT_EQ(Last().slot.imageWidth, 600);
  EXPECT_EQ(Last().slot.imageHeight, 257);
  EXPECT_EQ(Last().slot.nativeAdType, 1);
  Seconds(0.6);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E OnNativeAdLoad: ", "I OnNativeAdLoad  on main thread: True"}));
  EXPECT_EQ(Status(), "OnNativeAdLoad");
  JavaObject ad = service->mBannerAd.Get();
  ASSERT_FALSE(ad.IsNull());
  // One load sets both fields to the same object, so an interstitial load also makes the banner
  // showable.
  EXPECT_EQ(service->mIntersititialAd.Get(), ad);
  // The listener is called directly because an empty list must leave the earlier ad in both
  // fields.
  NativeAdListener(service).OnNativeAdLoad(JavaObject::MakeList({}), nullptr);
  EXPECT_EQ(service->mBannerAd.Get(), ad);
  EXPECT_EQ(service->mIntersititialAd.Get(), ad);
}

TEST_F(Formats, NativeShowsGoThroughTheJavaManager) {
  service->ShowNativeBannerAd();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E 请先加载广告"}));
  EXPECT_EQ(Status(), "请先加载广告");
  service->LoadNativeIntersititialAd();
  Seconds(0.6);
  // Discards the load's own lines, so the next check sees only those of the show.
  Lines();
  // On the desktop there is no Java manager: the call fails and says so.
  service->ShowNativeBannerAd();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E ADMgr: the Java native-ad manager could not show the native banner"}));
  JavaObject manager = InstallManager("getNativeAdManager", "NativeManager");
  // Without this definition GetMethodID would give 0 and the bridge would refuse and not record
  // the call.
  JavaBridge::DefineMethod("NativeManager", ADMgr::kShowNativeInterstitial, ADMgr::kShowNativeSignature);
  // Empties the held manager, so the next show has to get it from the getter just installed.
  service->mNativeAdManager.Set({});
  service->ShowNativeIntersititialAd();
  EXPECT_EQ(Lines(), (std::vector<std::string>{std::string("I ") + ADMgr::kShowNativeSignature}));
  auto calls = JavaBridge::TakeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, ADMgr::kShowNativeInterstitial);
  // Objects compare by identity, so this proves that the loaded ad itself was passed on, not
  // another of the same class.
  EXPECT_EQ(std::get<JavaObject>(calls[0].args[1]), service->mIntersititialAd.Get());
}

TEST_F(Formats, SplashLoadShowsThroughTheJavaSplashManager) {
  JavaObject activity = JavaObject::Make("android.app.Activity");
  JavaBridge::SetStatic(ADMgr::kPlayerClass, "currentActivity", activity);
  InstallManager("getSplashAdManager", "SplashManager");
  JavaBridge::DefineMethod("SplashManager", ADMgr::kShowSplash, ADMgr::kShowSplashSignature);
  // Type 4 is the one logged as a download splash when the ad arrives.
  platform().SetSplashInteractionType(4);
  service->LoadSplashAd();
  EXPECT_EQ(Last().kind, "splash");
  EXPECT_EQ(Last().timeoutMs, 3000);
  EXPECT_EQ(Last().slot.splashButtonType, 1);
  EXPECT_EQ(Last().slot.codeId, "948210304");
  Seconds(0.6);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I splashClickByDownloadBar=False", "I splash load OnSuccess:  on main thread: True",
                                               "I splash is download type "}));
  EXPECT_EQ(Status(), "Splash OnLoad");
  EXPECT_TRUE(service->splashAd);
  // Nothing here asks for a show: the load report alone leads to the call on the splash manager.
  auto calls = JavaBridge::TakeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, ADMgr::kShowSplash);
  EXPECT_EQ(std::get<JavaObject>(calls[0].args[0]), activity);
}

TEST_F(Formats, SplashTimeOutAndError) {
  platform().SetLoadDelay(4);  // longer than the splash time-out of 3 s
  service->LoadSplashAd();
  // Stops just before the 3 s limit and drops what was logged so far; the next 0.2 s cross it.
  Seconds(2.9);
  Lines();
  Seconds(0.2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I splash OnTimeout  on main thread: True"}));

  // A handle is put in place by hand so that the error report has something to drop. The listener
  // gets a null activity and manager, which this path does without.
  service->splashAd.Set(std::make_shared<SplashAd>(AdSlot{}, 3));
  SplashAdListener(service, {}, {}).OnError(20001, "no ad fill");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I splash load OnError:20001:no ad fill on main thread: True"}));
  EXPECT_EQ(Status(), "OnError:20001:no ad fill");
  EXPECT_FALSE(service->splashAd);
}

TEST_F(Formats, SplashClicksDestroyTheViewUnlessItIsADownloadSplash) {
  JavaObject activity = JavaObject::Make("android.app.Activity");
  JavaObject manager = JavaObject::Make("SplashManager");
  // The destroy method must be defined for the class, or the calls counted below would not be
  // recorded.
  JavaBridge::DefineMethod("SplashManager", ADMgr::kDestorySplash, ADMgr::kDestorySplashSignature);
  SplashAdListener::SplashAdInteractionListener l(service, activity, manager);
  // A click of type 4 leaves the view alone, while type 2 below destroys it.
  l.OnAdClicked(4);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I splash Ad OnAdClicked type 4   on main thread: True"}));
  EXPECT_TRUE(JavaBridge::TakeCalls().empty());
  l.OnAdClicked(2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I splash Ad OnAdClicked type 2   on main thread: True", "I Destory Splash  on main thread: True"}));
  EXPECT_EQ(Status(), "Splash destorySplashView");
  EXPECT_EQ(JavaBridge::TakeCalls().size(), 1u);
  // Skip, time-over and close each end in a destroy. They run on the same listener after the click
  // has already destroyed the view, so each report makes its own call and nothing holds back
  // repeats.
  for (auto [report, line] : {std::pair<void (SplashAdListener::SplashAdInteractionListener::*)(), const char*>{
                                  &SplashAdListener::SplashAdInteractionListener::OnAdSkip, "I splash Ad OnAdSkip  on main thread: True"},
                              {&SplashAdListener::SplashAdInteractionListener::OnAdTimeOver, "I splash Ad OnAdTimeOver  on main thread: True"},
                              {&SplashAdListener::SplashAdInteractionListener::OnAdClose, "I splash Ad OnAdClose  on main thread: True"}}) {
    (l.*report)();
    EXPECT_EQ(Lines(), (std::vector<std::string>{line, "I Destory Splash  on main thread: True"}));
    EXPECT_EQ(JavaBridge::TakeCalls().size(), 1u) << line;
  }
}

TEST_F(Formats, DestorySplashWithoutManagerOrActivityOnlyLogs) {
  service->information->SetText("before");
  // One round lacks the activity and the other the manager. Either way the log line is written,
  // but the status text stays as it was.
  for (auto [activity, manager] : {std::pair{JavaObject(), JavaObject::Make("M")}, {JavaObject::Make("A"), JavaObject()}}) {
    SplashAdListener::SplashAdInteractionListener(service, activity, manager).DestorySplash();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"I Destory Splash  on main thread: True"}));
    EXPECT_EQ(Status(), "before");
  }
}

TEST_F(Formats, ExpressFeedAndInterstitialLoadShowAndGo) {
  service->LoadExpressFeedAd();
  AdRequest r = Last();
  EXPECT_EQ(r.kind, "feed");
  EXPECT_EQ(r.slot.codeId, "948210306");  // the native banner's id
  EXPECT_FLOAT_EQ(r.slot.expressWidth, 350);
  EXPECT_FLOAT_EQ(r.slot.expressHeight, 0);
  EXPECT_EQ(r.slot.orientation, 1);
  // An empty width makes the interstitial take the screen's width.
  Type("ExpressNativeSlot/Width", "");
  service->LoadExpressInterstitialAd();
  Seconds(0.6);
  // Holding the ad here keeps the object alive after the service lets go of it, so disposed() can
  // still be asked.
  std::shared_ptr<ExpressAd> feed = service->mExpressFeedad.Get();
  ASSERT_TRUE(feed);
  EXPECT_TRUE(feed->interaction().listener);
  ASSERT_TRUE(service->mExpressInterstitialAd);

  service->ShowExpressFeedAd();
  Frames(1);
  EXPECT_EQ(platform().ShowingName(), "feed");
  service->ShowExpressInterstitialAd();
  Frames(1);
  EXPECT_EQ(platform().ShowingName(), "interstitial");
  Lines();
  // Closes the interstitial, which was shown last; the feed ad is still held for the dislike
  // below.
  platform().CloseShowing();
  Frames(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E express OnAdClose,type:1"}));
  // Choosing a dislike reason makes the service dispose of the feed ad and drop its handle; the
  // chosen index 0 ends up in the status text.
  ASSERT_TRUE(platform().RaiseDislike(0, "seen"));
  Frames(1);
  EXPECT_FALSE(service->mExpressFeedad);
  EXPECT_TRUE(feed->disposed());
  EXPECT_EQ(Status(), "ExpressAdDislikeCallback OnSelected:0");
}

TEST_F(Formats, ShowsWithNothingHeld) {
  ADMgr* m = service;
  const std::function<void()> shows[] = {[m] { m->ShowExpressRewardAd(); },       [m] { m->ShowExpressFullScreenVideoAd(); },
                                         [m] { m->ShowExpressInterstitialAd(); }, [m] { m->ShowExpressFeedAd(); },
                                         [m] { m->ShowNativeBannerAd(); },        [m] { m->ShowNativeIntersititialAd(); }};
  for (const auto& show : shows) {
    // Resets the status each round, since the text left by the previous show would otherwise
    // satisfy the check.
    service->information->SetText("before");
    show();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"E 请先加载广告"}));
    EXPECT_EQ(Status(), "请先加载广告");
  }
}

TEST_F(Formats, ExpressVideoVariantsUseTheVideoListeners) {
  int answers = 0;
  facade->LoadRewardAd([&] { ++answers; });  // stores the game's callback
  // Two rewarded loads are pending from here, yet the callback runs only once, because it is
  // cleared when a ready report runs it.
  service->LoadExpressRewardAd();
  AdRequest r = Last();
  EXPECT_EQ(r.slot.codeId, "948210309");
  EXPECT_EQ(r.slot.imageWidth, 1080);
  EXPECT_EQ(r.slot.userId, "user123");
  Seconds(0.6);
  EXPECT_EQ(answers, 1);
  service->LoadExpressFullScreenVideoAd();
  EXPECT_EQ(Last().slot.codeId, "948210310");
  Seconds(0.6);
  EXPECT_TRUE(service->fullScreenVideoAd);
}

TEST_F(Formats, DisposeAdsDropsEverythingAndDestroysExpressAds) {
  facade->LoadExpressBannerAd();
  service->LoadExpressFeedAd();
  service->LoadNativeIntersititialAd();
  Seconds(0.6);
  // These references outlive the service's own, so the disposal of both ads can be checked
  // afterwards.
  std::shared_ptr<ExpressAd> banner = service->mExpressBannerAd.Get(), feed = service->mExpressFeedad.Get();
  ASSERT_TRUE(banner && feed && service->mBannerAd);
  // Throws away the entries made while loading and showing the banner, so the count below covers
  // the disposal alone.
  platform().TakeShowLog();
  service->DisposeAds();
  // The fields are joined with "or", so a single one still held fails the check.
  EXPECT_FALSE(service->mExpressBannerAd || service->mExpressFeedad || service->mBannerAd || service->mIntersititialAd);
  EXPECT_TRUE(banner->disposed());
  EXPECT_TRUE(feed->disposed());
  // The banner and the feed ad account for the two entries; the native object held in two fields
  // adds none.
  EXPECT_EQ(platform().TakeShowLog().size(), 2u);  // two destroys
  EXPECT_EQ(platform().ShowingName(), "none");
}

TEST_F(Formats, PricesFromTheBiddingFields) {
  struct Case {
    const char *win, *loss, *set;
    double w, l, s;
    // An absent part is nullopt, which differs from an empty string.
    std::optional<std::string> reason, bidder;
  };
  const double nan = std::nan("");
  // The loss field reads as price, reason and bidder separated by commas, and a fourth part is
  // ignored: "2,r,b,extra" gives 2, "r" and "b". A price that cannot be read becomes NaN without
  // losing the rest, so ",why" still yields its reason. Exponents and surrounding spaces are
  // accepted: "1e2" is 100 and " 4 " is 4.
  const Case cases[] = {
      {"2", "1.5,outbid", "3", 2, 1.5, 3, "outbid", std::nullopt},
      {"", "", "", nan, nan, nan, std::nullopt, std::nullopt},
      {"abc", "2,r,b,extra", " 4 ", nan, 2, 4, "r", "b"},
      {"1e2", ",why", "x", 100, nan, nan, "why", std::nullopt},
  };
  // NaN is not equal to itself, so a plain comparison would fail exactly where NaN is expected.
  auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
  for (const Case& c : cases) {
    Type("bidding/win", c.win);
    Type("bidding/loss", c.loss);
    Type("bidding/setPrice", c.set);
    ADMgr::Prices p = service->getPrice();
    EXPECT_TRUE(same(p.win, c.w)) << c.win << " -> " << p.win;
    EXPECT_TRUE(same(p.loss, c.l)) << c.loss << " -> " << p.loss;
    EXPECT_TRUE(same(p.setPrice, c.s)) << c.set << " -> " << p.setPrice;
    EXPECT_EQ(p.lossReason, c.reason) << c.loss;
    EXPECT_EQ(p.winBidder, c.bidder) << c.loss;
  }
}

TEST_F(Formats, ClientBiddingReportsToEveryHeldHandleThatSupportsIt) {
  auto reward = std::make_shared<RewardVideoAd>(AdSlot{}, std::map<std::string, std::string>{});
  auto full = std::make_shared<FullScreenVideoAd>(AdSlot{}, std::map<std::string, std::string>{});
  // With support switched off this handle must receive no report, although the service holds it.
  full->SetSupportsClientBidding(false);
  service->rewardAd.Set(reward);
  service->fullScreenVideoAd.Set(full);
  // Only the banner field is filled; the native interstitial stays empty.
  service->mBannerAd.Set(JavaObject::Make("NativeAd"));
  Type("bidding/win", "2");
  Type("bidding/loss", "1.5,outbid");
  // An empty field gives a NaN price, which the rewarded handle still receives as "price nan".
  Type("bidding/setPrice", "");
  service->OnTestClientBiddingButtonPress();
  // The "-" stands where no winning bidder was typed.
  EXPECT_EQ(reward->biddingReports(), (std::vector<std::string>{"win 2", "loss 1.5 outbid -", "price nan"}));
  EXPECT_TRUE(full->biddingReports().empty());
  // The utility for native objects skips the empty interstitial and the price that is no number.
  EXPECT_EQ(platform().TakeNativeBiddingReports(), (std::vector<std::string>{"win 2", "loss 1.5 outbid -"}));
}

TEST_F(Formats, SlotLookupByCodeGroup) {
  service->information->SetText("before");
  Type("ABSlotPannel/codeGroup", "abc");
  service->fetchSlotIdClicked();
  // Text that is no number is refused at once, with no frame needed for an answer.
  EXPECT_EQ(Status(), "请输入正确的code group id");
  Type("ABSlotPannel/codeGroup", "1001");
  service->fetchSlotIdClicked();
  // The lookup's answer arrives through a listener, so a frame must pass before the text is read.
  Frames(1);
  Text* slot = runtime->root().Find("Canvas/Container/ABSlotPannel/SlotIdText")->GetComponent<Text>();
  EXPECT_EQ(slot->text(), "948210301\nRewardVideo");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I SlotGroupListener onComplete:slotId =  948210301 , type =  RewardVideo, msg: "}));
  Type("ABSlotPannel/codeGroup", "77");
  service->fetchSlotIdClicked();
  Frames(1);
  // An unknown group also completes: the slot id is empty, so the text starts with the line break,
  // and the old result is overwritten.
  EXPECT_EQ(slot->text(), "\nUnknown");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I SlotGroupListener onComplete:slotId =   , type =  Unknown, msg: code group not found"}));
}

TEST_F(Formats, ThePanelsControlsDriveTheService) {
  ASSERT_TRUE(AdTestPanel::SetShown(true));
  Frames(1);
  SceneObject* panel = runtime->root().Find("Canvas/Container");
  AdTestPanel* wiring = panel->GetComponent<AdTestPanel>();
  EXPECT_EQ(wiring->hooked(), 27);  // 23 operations, 3 toggles, the close button
  // Setting a toggle this way also runs its handler, which passes the value to the service and
  // writes the log line.
  panel->Find("ClickType")->GetComponent<Toggle>()->SetAndNotify(true);
  panel->Find("ConfirmDialog")->GetComponent<Toggle>()->SetAndNotify(true);
  panel->Find("CallbackThread")->GetComponent<Toggle>()->SetAndNotify(false);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I splashClickByDownloadBar = True", "I showDownloadConfirmDialog = True",
                                               "I callbackOnMainThread = False"}));
  EXPECT_TRUE(service->splashClickByDownloadBar);
  // From now on the platform's thread delivers: "False", no status text, no facade call.
  service->information->SetText("before");
  int answers = 0;
  facade->LoadRewardAd([&] { ++answers; });
  Seconds(0.6);
  // Simulated time does not cover the platform's own thread, so the test waits for it to finish
  // before reading what it delivered.
  platform().WaitIdle();
  EXPECT_EQ(Last().slot.downloadType, 1);
  EXPECT_FALSE(Last().callbackOnMainThread);
  auto lines = Lines();
  // Stops the test here if there are too few lines, since the next check reads the second one.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "I OnRewardVideoAdLoad on main thread: False");
  EXPECT_EQ(Status(), "before");
  EXPECT_EQ(answers, 0);
  panel->Find("Buttons/LoadSplashAd")->GetComponent<Button>()->OnPointerClick();
  // The click-type toggle set above turns the button type from 1 to 2.
  EXPECT_EQ(Last().slot.splashButtonType, 2);
  panel->Find("Close")->GetComponent<Button>()->OnPointerClick();
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
