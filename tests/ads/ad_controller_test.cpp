// The ad facade through the ad service and the simulated platform: the network test, the stored
// callbacks, the ready reports, the delayed failure tip and the 10-second loading routine.
#include "ads_scene.h"
#include "runtime/platform/network_reachability.h"

namespace {

// Drives the game's ad requests through the facade and moves simulated time past the moments when
// something must happen. With the default set-up a load reports after 0.5 s, so tests look shortly
// before and after that point. Fill mode, load delay and network state are changed to reach the
// silent, failing, late and offline cases. Outcomes are read from counters in the callbacks, the
// loading flag, the tips shown and the name of the ad on screen.
class Facade : public AdsScene {};

TEST_F(Facade, WithoutNetworkEitherRequestOnlyTipsAndKeepsTheCallbacks) {
  int reward = 0, full = 0;
  facade->LoadRewardAd([&] { ++reward; });
  facade->LoadFullScreenAd([&] { ++full; });
  ASSERT_TRUE(facade->loading());
  // The network goes only after two loads are under way, so the refused requests meet callbacks
  // already stored.
  NetworkReachability::Set(false);
  int later = 0;
  facade->LoadRewardAd([&] { ++later; });
  facade->LoadFullScreenAd([&] { ++later; });
  // The refused requests leave the flag cleared although the first two loads have yet to report.
  EXPECT_FALSE(facade->loading());
  EXPECT_EQ(platform().loadCount(), 2);  // nothing more was asked
  EXPECT_EQ(tips->TakeShownTips(), (std::vector<std::string>{"当前设备无网络连接，请检查网络", "当前设备无网络连接，请检查网络"}));
  // The callbacks stored before are still the ones that run.
  Seconds(0.6);
  EXPECT_EQ(reward, 1);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(later, 0);
}

TEST_F(Facade, RewardedVideoLoadsRunsTheCallbackOnceThenShows) {
  int answers = 0;
  facade->LoadRewardAd([&] { ++answers; });
  EXPECT_TRUE(facade->loading());
  Seconds(0.4);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(platform().ShowingName(), "none");
  Seconds(0.2);
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(facade->loading());
  EXPECT_FALSE(facade->hasRewardCallback());
  EXPECT_EQ(platform().ShowingName(), "reward");
  EXPECT_TRUE(tips->TakeShownTips().empty());
  // A second ready report without a new request runs nothing and only shows again (refused here,
  // since the first still shows: the platform reports a video error).
  facade->RewardVideoCached();
  EXPECT_EQ(answers, 1);
}

TEST_F(Facade, FullScreenVideoRunsTheGameCallbackWhichAsksForTheShow) {
  int calls = 0;
  facade->LoadFullScreenAd([&] {
    ++calls;
    // The rewarded ad shows on its ready report, but a full-screen video waits for this call from
    // the callback.
    facade->FullVideoCached(true);
  });
  Seconds(0.6);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(static_cast<bool>(facade->callBack_full));
  EXPECT_EQ(platform().ShowingName(), "full");
  ASSERT_TRUE(platform().CloseShowing());
  // The close report needs a frame to reach the service.
  Frames(1);
  EXPECT_FALSE(service->fullScreenVideoAd);  // closing drops the handle
}

TEST_F(Facade, FullVideoCachedWithFalseShowsNothing) {
  facade->LoadFullScreenAd([&] { facade->FullVideoCached(false); });
  Seconds(0.6);
  EXPECT_FALSE(facade->loading());
  EXPECT_EQ(platform().ShowingName(), "none");
}

TEST_F(Facade, ASecondRewardedRequestReplacesTheFirst) {
  // A silent load never reports, so the first callback is still stored when the second request
  // replaces it.
  platform().SetFillMode(AdFillMode::Silent);
  int first = 0, second = 0;
  facade->LoadRewardAd([&] { ++first; });
  Seconds(2);
  platform().SetFillMode(AdFillMode::Fill);
  facade->LoadRewardAd([&] { ++second; });
  EXPECT_EQ(platform().loadCount(), 2);
  Seconds(0.6);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(tips->TakeShownTips().empty());
}

// Each kind has its own stored callback, so the rewarded request does not overwrite the
// full-screen one.
TEST_F(Facade, APendingFullScreenRequestStaysBesideARewardedOne) {
  platform().SetFillMode(AdFillMode::Silent);
  int full = 0, reward = 0;
  facade->LoadFullScreenAd([&] { ++full; });
  facade->LoadRewardAd([&] { ++reward; });
  EXPECT_EQ(platform().loadCount(), 2);
  EXPECT_TRUE(static_cast<bool>(facade->callBack_full));
  EXPECT_TRUE(facade->hasRewardCallback());
}

TEST_F(Facade, ALoadErrorGivesOneTipHalfASecondAfterTheLastError) {
  facade->VideoError();
  Seconds(0.2);
  facade->VideoError();
  // Now 0.65 s after the first error but 0.45 s after the second: a tip timed from the first would
  // already have shown.
  Seconds(0.45);
  EXPECT_TRUE(tips->TakeShownTips().empty());
  Seconds(0.1);
  EXPECT_EQ(tips->TakeShownTips(), (std::vector<std::string>{"广告加载失败"}));
  // A further second shows that the first error left no tip of its own behind.
  Seconds(1);
  EXPECT_TRUE(tips->TakeShownTips().empty());
}

TEST_F(Facade, ARewardedLoadErrorTipsAndKeepsTheCallbackForTheNextRequest) {
  platform().SetFillMode(AdFillMode::Error);
  int answers = 0;
  facade->LoadRewardAd([&] { ++answers; });
  Seconds(0.55);  // the error report arrives at 0.5 s
  EXPECT_EQ(Status(), "OnRewardError: no ad fill");
  EXPECT_TRUE(facade->loading());
  EXPECT_TRUE(tips->TakeShownTips().empty());
  // The tip is due half a second after the error, at 1.0 s; this step ends at 1.05 s.
  Seconds(0.5);
  EXPECT_EQ(tips->TakeShownTips(), (std::vector<std::string>{"广告加载失败"}));
  EXPECT_FALSE(facade->loading());
  EXPECT_TRUE(facade->hasRewardCallback());
  EXPECT_EQ(answers, 0);
}

TEST_F(Facade, TheLoadingFlagClearsAfterTenSecondsButALateReadyReportStillRuns) {
  // With the report due at 12 s, the checks fall at 9.9 s (flag set), 10.1 s (flag cleared) and
  // 12.1 s (callback run).
  platform().SetLoadDelay(12);
  int answers = 0;
  facade->LoadRewardAd([&] { ++answers; });
  Seconds(9.9);
  EXPECT_TRUE(facade->loading());
  Seconds(0.2);
  EXPECT_FALSE(facade->loading());
  EXPECT_EQ(answers, 0);
  Seconds(2);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(platform().ShowingName(), "reward");
}

TEST_F(Facade, ANewRequestRestartsTheTenSecondRoutine) {
  platform().SetFillMode(AdFillMode::Silent);
  facade->LoadRewardAd([] {});
  Seconds(6);
  facade->LoadFullScreenAd([] {});
  // At 12 s the first routine would have ended, but the second request has only run for 6 s. Its
  // ten seconds end at 16 s, just before the last check at 16.1 s.
  Seconds(6);
  EXPECT_TRUE(facade->loading());
  Seconds(4.1);
  EXPECT_FALSE(facade->loading());
}

TEST_F(Facade, GetIsLoadingTipsWhileTheFlagIsSet) {
  platform().SetFillMode(AdFillMode::Silent);
  EXPECT_FALSE(facade->GetIsLoading());
  facade->LoadRewardAd([] {});
  EXPECT_TRUE(facade->GetIsLoading());
  // Only one tip is listed, so the earlier query with the flag clear showed none.
  EXPECT_EQ(tips->TakeShownTips(), (std::vector<std::string>{"正在加载广告中"}));
}

TEST_F(Facade, AnExpressBannerLoadsAndShowsAtTheBottom) {
  facade->LoadExpressBannerAd();
  Seconds(0.6);
  EXPECT_TRUE(tips->isLoadBanner);
  EXPECT_EQ(platform().ShowingName(), "banner");
  EXPECT_EQ(service->mExpressBannerAd.Get()->slideIntervalTime(), 30000);
  EXPECT_EQ(Status(), "OnAdShow:1");
}

}  // namespace
