// The ad service: start-up, slot requests, every listener's log and status line, the main-thread
// rule for reports delivered off the main thread, and the handles' life.
#include <thread>

#include "ads_scene.h"
#include "game/ads/app_download_listener.h"
#include "game/ads/express_ad_dislike_callback.h"
#include "game/ads/express_ad_interaction_listener.h"
#include "game/ads/express_ad_listener.h"
#include "game/ads/full_screen_ad_interaction_listener.h"
#include "game/ads/full_screen_video_ad_listener.h"
#include "game/ads/reward_ad_interaction_listener.h"
#include "game/ads/reward_again_ad_interaction_listener.h"
#include "game/ads/reward_video_ad_listener.h"
#include "runtime/platform/screen.h"
#include "runtime/scene/button.h"

namespace {

class Service : public AdsScene {
protected:
  std::shared_ptr<RewardVideoAd> LoadedReward() {
    auto ad = std::make_shared<RewardVideoAd>(AdSlot{}, std::map<std::string, std::string>{{"expireTimestamp", "17"},
                                                                                          {"materialMetaIsFromPreload", "true"}});
    RewardVideoAdListener(service).OnRewardVideoAdLoad(ad);
    return ad;
  }
  // Runs a report on a thread that is not the main thread.
  static void OffMain(const std::function<void()>& f) { std::thread(f).join(); }
};

TEST_F(Service, FirstFrameInitialisesThePlatformWithThePrivacyConfiguration) {
  EXPECT_EQ(startup, (std::vector<std::string>{"I `````````````````初始化``````True-----init success"}));
  AdPrivacyConfig c = platform().privacyConfig();
  EXPECT_FALSE(c.canUseWriteExternal || c.canReadWifiState || c.canUseLocation || c.canReadAppList || c.canUsePhoneState);
  EXPECT_EQ(c.macAddress, "");
  EXPECT_DOUBLE_EQ(c.latitude, 19.9);
  EXPECT_DOUBLE_EQ(c.longitude, 116.4);
  EXPECT_EQ(c.devImei + c.devOaid, "");
  EXPECT_EQ(facade, service->adController);
  ADMgr::callbackmethod(false, "bad key");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I `````````````````初始化``````False-----bad key"}));
}

TEST_F(Service, SlotRequestsCarryTheSettingsAndOptions) {
  service->LoadRewardAd();
  service->showDownloadConfirmDialog = true;
  service->LoadFullScreenVideoAd();
  auto r = platform().requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].kind, "reward");
  EXPECT_EQ(r[0].slot.codeId, "948210301");
  EXPECT_EQ(r[0].slot.imageWidth, 2560);
  EXPECT_EQ(r[0].slot.imageHeight, 1440);
  EXPECT_TRUE(r[0].slot.supportDeepLink);
  EXPECT_EQ(r[0].slot.userId, "user123");
  EXPECT_EQ(r[0].slot.mediaExtra, "media_extra");
  EXPECT_EQ(r[0].slot.orientation, 1);
  EXPECT_EQ(r[0].slot.downloadType, 0);
  EXPECT_TRUE(r[0].callbackOnMainThread);
  EXPECT_EQ(r[1].kind, "full");
  EXPECT_EQ(r[1].slot.codeId, "948210302");
  EXPECT_EQ(r[1].slot.userId, "");
  EXPECT_EQ(r[1].slot.downloadType, 1);
  EXPECT_EQ(platform().permissionRequests(), 2);  // asked on every use of the loader
}

TEST_F(Service, ExpressBannerSizeFollowsTheScreenWidth) {
  for (auto [w, h] : {std::pair{1079, 90}, {1200, 180}, {599, 0}, {1440, 180}}) {
    Screen::SetSize(w, 1920);
    service->LoadExpressBannerAd();
    AdRequest r = platform().requests().back();
    EXPECT_EQ(r.kind, "banner");
    EXPECT_FLOAT_EQ(r.slot.expressWidth, float(w)) << w;
    EXPECT_FLOAT_EQ(r.slot.expressHeight, float(h)) << w;
    EXPECT_EQ(r.slot.adCount, 1);
    EXPECT_EQ(r.slot.codeId, "948210303");
  }
  EXPECT_EQ(Lines()[0], "I onExpressAdd");
}

TEST_F(Service, TheRewardedFlowLogsEachReportInOrder) {
  int answers = 0;
  facade->LoadRewardAd([&] { ++answers; });
  Seconds(0.5);
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u) << testing::PrintToString(lines);
  EXPECT_TRUE(lines[0].starts_with("I OnRewardVideoAdLoad info:  expireTimestamp=")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(",materialMetaIsFromPreload=false")) << lines[0];
  EXPECT_EQ(lines[1], "I OnRewardVideoAdLoad on main thread: True");
  EXPECT_EQ(lines[2], "I OnRewardVideoCached  on main thread: True");
  EXPECT_EQ(lines[3], "I OnRewardVideoCached RewardVideoAd ad on main thread: True");
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(Status(), "OnRewardVideoCached");
  Frames(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I rewardVideoAd show  on main thread: True"}));
  Seconds(5);  // the video plays to its end
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I rewardVideoAd complete  on main thread: True",
                                               "I rewardVideoAd verify:True amount:1 name:answer on main thread: True"}));
  platform().CloseShowing();
  Frames(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I rewardVideoAd close  on main thread: True"}));
  EXPECT_FALSE(service->rewardAd);
  service->ShowRewardAd();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E 请先加载广告"}));
  EXPECT_EQ(Status(), "请先加载广告");
}

TEST_F(Service, ClosingBeforeTheEndSkips) {
  facade->LoadFullScreenAd([&] { facade->FullVideoCached(true); });
  Seconds(0.6);
  Lines();
  platform().CloseShowing();
  Frames(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I fullScreenVideoAd OnSkippedVideo  on main thread: True",
                                               "I fullScreenVideoAd close  on main thread: True"}));
  EXPECT_EQ(Status(), "fullScreenVideoAd close");
}

TEST_F(Service, LoadReportStoresTheHandleAndANewLoadDropsIt) {
  auto ad = LoadedReward();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I OnRewardVideoAdLoad info:  expireTimestamp=17,materialMetaIsFromPreload=true",
                                               "I OnRewardVideoAdLoad on main thread: True"}));
  EXPECT_EQ(Status(), "OnRewardVideoAdLoad");
  EXPECT_EQ(service->rewardAd.Get(), ad);
  EXPECT_TRUE(ad->interaction().listener && ad->againInteraction().listener && ad->download().listener);
  service->LoadRewardAd();
  EXPECT_FALSE(service->rewardAd);
}

TEST_F(Service, ClosingARepeatViewingKeepsTheHandle) {
  auto ad = LoadedReward();
  RewardAgainAdInteractionListener(service).OnAdClose();
  EXPECT_EQ(service->rewardAd.Get(), ad);
  RewardAdInteractionListener(service).OnAdClose();
  EXPECT_FALSE(service->rewardAd);
}

TEST_F(Service, AFullScreenReadyReportWithoutCallbackOnlyLogs) {
  FullScreenVideoAdListener(service).OnFullScreenVideoCached();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"I OnFullScreenVideoCached  on main thread: True"}));
  EXPECT_EQ(platform().ShowingName(), "none");
}

TEST_F(Service, ARewardedLoadErrorOnTheMainThreadReachesTheFacadeOnce) {
  RewardVideoAdListener(service).OnError(20001, "no fill");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E OnRewardError: no fill  on main thread: True"}));
  EXPECT_EQ(Status(), "OnRewardError: no fill");
  EXPECT_TRUE(facade->IsRoutineRunning("VideoErrorShow"));
}

TEST_F(Service, ExpressBannerEdgeCases) {
  ExpressAdListener(service, 1).OnExpressAdLoad({});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E OnExpressAdLoad", "E OnExpressAdLoad+banner1"}));
  EXPECT_FALSE(service->mExpressBannerAd);
  EXPECT_FALSE(tips->isLoadBanner);
  service->information->SetText("before");
  service->ShowExpressBannerAd();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E 请先加载广告"}));
  EXPECT_EQ(Status(), "before");
}

// Every other report: its log line on the main thread ("True"), its status line; off the main
// thread the same line with "False" and the status text untouched.
TEST_F(Service, ReportLinesTable) {
  struct Row {
    std::function<void(ADMgr*)> report;
    std::string log;     // "" for no line
    std::string status;  // "" for no status change
  };
  auto reward = [](auto f) { return [f](ADMgr* m) { RewardAdInteractionListener l(m); f(l); }; };
  auto again = [](auto f) { return [f](ADMgr* m) { RewardAgainAdInteractionListener l(m); f(l); }; };
  auto full = [](auto f) { return [f](ADMgr* m) { FullScreenAdInteractionListener l(m); f(l); }; };
  auto express = [](auto f) { return [f](ADMgr* m) { ExpressAdInteractionListener l(m, 1); f(l); }; };
  auto dislike = [](auto f) { return [f](ADMgr* m) { ExpressAdDislikeCallback l(m, 1); f(l); }; };
  auto download = [](auto f) { return [f](ADMgr* m) { AppDownloadListener l(m); f(l); }; };
  const Row rows[] = {
      {reward([](auto& l) { l.OnAdShow(); }), "I rewardVideoAd show  on main thread: True", "rewardVideoAd show"},
      {reward([](auto& l) { l.OnAdVideoBarClick(); }), "I rewardVideoAd bar click  on main thread: True", "rewardVideoAd bar click"},
      {reward([](auto& l) { l.OnAdClose(); }), "I rewardVideoAd close  on main thread: True", "rewardVideoAd close"},
      {reward([](auto& l) { l.OnVideoComplete(); }), "I rewardVideoAd complete  on main thread: True", "rewardVideoAd complete"},
      {reward([](auto& l) { l.OnVideoSkip(); }), "I rewardVideoAd skip  on main thread: True", "rewardVideoAd skip"},
      {reward([](auto& l) { l.OnVideoError(); }), "E rewardVideoAd error  on main thread: True", "rewardVideoAd error"},
      {reward([](auto& l) { l.OnRewardVerify(true, 3, "gold {0}"); }), "I rewardVideoAd verify:True amount:3 name:gold {0} on main thread: True",
       "verify:True amount:3 name:gold {0}"},
      {again([](auto& l) { l.OnAdShow(); }), "I again rewardVideoAd show  on main thread: True", "again rewardVideoAd show"},
      {again([](auto& l) { l.OnAdVideoBarClick(); }), "I again rewardVideoAd bar click  on main thread: True", "again rewardVideoAd bar click"},
      {again([](auto& l) { l.OnAdClose(); }), "", ""},
      {again([](auto& l) { l.OnVideoComplete(); }), "I again rewardVideoAd complete  on main thread: True", "again rewardVideoAd complete"},
      {again([](auto& l) { l.OnVideoSkip(); }), "I again rewardVideoAd skip  on main thread: True", "again rewardVideoAd skip"},
      {again([](auto& l) { l.OnVideoError(); }), "E again rewardVideoAd error  on main thread: True", "again rewardVideoAd error"},
      {again([](auto& l) { l.OnRewardVerify(false, 0, "x"); }), "I again rewardVideoAd verify:False amount:0 name:x on main thread: True",
       "again verify:False amount:0 name:x"},
      {full([](auto& l) { l.OnAdShow(); }), "I fullScreenVideoAd show  on main thread: True", "fullScreenVideoAd show"},
      {full([](auto& l) { l.OnAdVideoBarClick(); }), "I fullScreenVideoAd bar click  on main thread: True", "fullScreenVideoAd bar click"},
      {full([](auto& l) { l.OnAdClose(); }), "I fullScreenVideoAd close  on main thread: True", "fullScreenVideoAd close"},
      {full([](auto& l) { l.OnVideoComplete(); }), "I fullScreenVideoAd complete  on main thread: True", "fullScreenVideoAd complete"},
      {full([](auto& l) { l.OnSkippedVideo(); }), "I fullScreenVideoAd OnSkippedVideo  on main thread: True", "fullScreenVideoAd skipped"},
      {full([](auto& l) { l.OnVideoError(); }), "I fullScreenVideoAd OnVideoError  on main thread: True", "fullScreenVideoAd OnVideoError"},
      {express([](auto& l) { l.OnAdViewRenderSucc(nullptr, 1, 2); }), "E express OnAdViewRenderSucc,type:1", "OnAdViewRenderSucc:1"},
      {express([](auto& l) { l.OnAdViewRenderError(nullptr, 5, "bad"); }), "E express OnAdViewRenderError,type:1", "OnAdViewRenderError:bad:1"},
      {express([](auto& l) { l.OnAdShow(nullptr); }), "E express OnAdShow,type:1", "OnAdShow:1"},
      {express([](auto& l) { l.OnAdClicked(nullptr); }), "E express OnAdClicked,type:1", "OnAdClicked:1"},
      {express([](auto& l) { l.OnAdClose(nullptr); }), "E express OnAdClose,type:1", "OnAdClose:1"},
      {express([](auto& l) { l.onAdRemoved(nullptr); }), "E express onAdRemoved,type:1", "onAdRemoved:1"},
      {dislike([](auto& l) { l.OnSelected(0, "boring", false); }), "E express dislike OnSelected:boring", "ExpressAdDislikeCallback OnSelected:1"},
      {dislike([](auto& l) { l.OnCancel(); }), "E express dislike OnCancel", "ExpressAdDislikeCallback cancle:1"},
      {dislike([](auto& l) { l.OnShow(); }), "E express dislike OnShow", "ExpressAdDislikeCallback OnShow:1"},
      {download([](auto& l) { l.OnIdle(); }), "", ""},
      {download([](auto& l) { l.OnDownloadActive(9, 3, "f", "a"); }), "I 下载中，点击下载区域暂停  on main thread: True", "下载中，点击下载区域暂停"},
      {download([](auto& l) { l.OnDownloadPaused(9, 3, "f", "a"); }), "I 下载暂停，点击下载区域继续  on main thread: True ", "下载暂停，点击下载区域继续"},
      {download([](auto& l) { l.OnDownloadFailed(9, 3, "f", "a"); }), "E 下载失败，点击下载区域重新下载  on main thread: True", "下载失败，点击下载区域重新下载"},
      {download([](auto& l) { l.OnDownloadFinished(9, "f", "a"); }), "I 下载完成  on main thread: True", "下载完成"},
      {download([](auto& l) { l.OnInstalled("f", "a"); }), "I 安装完成，点击下载区域打开  on main thread: True", "安装完成，点击下载区域打开"},
      {[](ADMgr* m) { RewardVideoAdListener(m).OnRewardVideoCached(nullptr); }, "I OnRewardVideoCached RewardVideoAd ad on main thread: True", ""},
      {[](ADMgr* m) { FullScreenVideoAdListener(m).OnFullScreenVideoCached(nullptr); },
       "I OnFullScreenVideoCached FullScreenVideoAd ad  on main thread: True", ""},
      {[](ADMgr* m) { FullScreenVideoAdListener(m).OnError(3, "m"); }, "E OnFullScreenError: m  on main thread: True", "OnFullScreenError: m"},
      {[](ADMgr* m) { ExpressAdListener(m, 2).OnError(3, "m"); }, "E onExpressAdError: m", "onExpressAdError"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> expected;
    if (!row.log.empty()) expected.push_back(row.log);
    service->information->SetText("before");
    Lines();
    row.report(service);
    EXPECT_EQ(Lines(), expected) << row.log;
    EXPECT_EQ(Status(), row.status.empty() ? "before" : row.status) << row.log;

    service->information->SetText("before");
    OffMain([&] { row.report(service); });
    for (std::string& line : expected) {
      size_t at = line.find("on main thread: True");
      if (at != std::string::npos) line.replace(at, 20, "on main thread: False");
    }
    EXPECT_EQ(Lines(), expected) << "off the main thread: " << row.log;
    EXPECT_EQ(Status(), "before") << "off the main thread: " << row.log;
  }
}

// With the delivery flag off, the platform's thread delivers: logged with "False", no status
// text and no facade call; the handle is still stored (under its lock).
TEST_F(Service, ReportsOffTheMainThreadTouchNeitherSceneNorFacade) {
  ADMgr::callbackOnMainThread = false;
  platform().SetLockstep(false);  // the platform's thread runs beside the frames
  service->information->SetText("before");
  int answers = 0;
  facade->LoadRewardAd([&] { ++answers; });
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    service->rewardAd.Get();  // the main thread reads the handle while the report may write it
  }
  platform().WaitIdle();
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u) << testing::PrintToString(lines);
  EXPECT_EQ(lines[1], "I OnRewardVideoAdLoad on main thread: False");
  EXPECT_EQ(lines[2], "I OnRewardVideoCached  on main thread: False");
  EXPECT_EQ(Status(), "before");
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(facade->hasRewardCallback());
  EXPECT_TRUE(service->rewardAd);
  EXPECT_EQ(platform().ShowingName(), "none");

  platform().SetFillMode(AdFillMode::Error);
  facade->LoadRewardAd([] {});
  Seconds(0.6);
  platform().WaitIdle();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"E OnRewardError: no ad fill  on main thread: False"}));
  EXPECT_FALSE(facade->IsRoutineRunning("VideoErrorShow"));
  Seconds(1);
  EXPECT_TRUE(tips->TakeShownTips().empty());
}

// The banner path may run on the platform's thread; its show is handed to the main thread.
TEST_F(Service, ABannerLoadedOffTheMainThreadIsShownFromTheMainThread) {
  ADMgr::callbackOnMainThread = false;
  platform().SetLockstep(false);
  facade->LoadExpressBannerAd();
  Seconds(0.5);
  platform().WaitIdle();
  EXPECT_TRUE(service->mExpressBannerAd);
  Frames(1);
  EXPECT_TRUE(tips->isLoadBanner);
  EXPECT_EQ(platform().ShowingName(), "banner");
}

TEST_F(Service, ADislikedBannerIsDestroyedAndDropped) {
  facade->LoadExpressBannerAd();
  Seconds(0.6);
  ASSERT_EQ(platform().ShowingName(), "banner");
  ASSERT_TRUE(platform().RaiseDislike(1, "not interested"));
  Frames(1);
  EXPECT_FALSE(service->mExpressBannerAd);
  EXPECT_EQ(platform().ShowingName(), "none");
  EXPECT_EQ(Status(), "ExpressAdDislikeCallback OnSelected:1");
}

TEST_F(Service, ADownloadInProgressShowsInTheStatus) {
  LoadedReward();
  ASSERT_TRUE(platform().RaiseDownload("active"));
  Frames(1);
  EXPECT_EQ(Status(), "下载中，点击下载区域暂停");
}

}  // namespace

TEST(AdServiceStatusText, ASceneRootPathIsFoundAtCreationAndAMissingOneIsSaid) {
  Debug::SetEcho(false);
  RegisterTipsAndAdsComponents();
  LogCapture log;
  Runtime rt;
  // The status text lives in a hidden panel outside the service's own object.
  const char* scene = R"([{"name": "Canvas", "children": [
      {"name": "Tips", "components": [{"type": "ADMgr", "information": "/Canvas/Panel/Status"}]},
      {"name": "Other", "components": [{"type": "ADMgr", "information": "/Canvas/Nowhere"}]},
      {"name": "Panel", "active": false, "children": [{"name": "Status", "components": [{"type": "Text"}]}]}]}])";
  ASSERT_TRUE(LoadScene(scene, rt.root()));
  ADMgr* service = rt.root().Find("Canvas/Tips")->GetComponent<ADMgr>();
  Text* status = rt.root().Find("Canvas/Panel/Status")->GetComponent<Text>();
  ASSERT_EQ(service->information, status);
  service->ReportLine(false, "rewardVideoAd close  on main thread: True", "rewardVideoAd close");
  EXPECT_EQ(status->text(), "rewardVideoAd close");

  ADMgr* other = rt.root().Find("Canvas/Other")->GetComponent<ADMgr>();
  EXPECT_EQ(other->information, nullptr);
  other->ReportLine(false, "logged all the same", "nowhere to go");  // no status text, no fault
  bool said = false;
  for (auto& l : log.Take()) said = said || (l.level == LogLevel::Error && l.text == "ADMgr: no status text at \"/Canvas/Nowhere\"");
  EXPECT_TRUE(said);
}
