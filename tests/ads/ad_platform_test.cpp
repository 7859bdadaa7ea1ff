// The simulated advertising platform on its own: loads answer after a delay counted in frames of
// the platform's clock, as fill, error or nothing; reports with the delivery flag off run on a
// thread of the platform; a dropped client hears nothing more. And the Java bridge stand-in's call path.
#include <gtest/gtest.h>

#include <thread>

#include "game/ads/ad_mgr.h"
#include "runtime/core/session.h"
#include "runtime/loop/runtime.h"
#include "sdk/ad_platform.h"
#include "sdk/java_bridge.h"

namespace {

struct Recorder : IRewardVideoAdListener {
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  uint64_t frame_of_load = 0;
  void Note(std::string e) {
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
  void OnError(int code, const std::string& m) override { Note("error " + std::to_string(code) + " " + m); }
  void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd>) override {
    // The game clock belongs to the main thread; off it, only the thread is noted.
    if (std::this_thread::get_id() == main) frame_of_load = Time::frameCount();
    Note("load");
  }
  std::thread::id main = std::this_thread::get_id();
  void OnRewardVideoCached() override { Note("cached"); }
  void OnExpressRewardVideoAdLoad(std::shared_ptr<RewardVideoAd>) override { Note("express"); }
  void OnRewardVideoCached(std::shared_ptr<RewardVideoAd>) override { Note("cached ad"); }
};

class Platform : public testing::Test {
protected:
  void SetUp() override {
    AdAppSettings s;
    s.appId = "1";
    AdPlatform::Instance().Init({}, s, nullptr);
  }
  void Frames(Runtime& rt, int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0 / 60);
  }
  AdPlatform& p = AdPlatform::Instance();
};

TEST_F(Platform, LoadsAnswerAfterTheDelayOnThePlatformClockEveryRunTheSame) {
  for (double delay : {0.5, 0.25}) {
    Runtime rt;
    p.SetLoadDelay(delay);
    auto r = std::make_shared<Recorder>();
    p.CreateAdNative({})->LoadRewardVideoAd({}, r, true);
    Frames(rt, 100);
    EXPECT_EQ(r->events, (std::vector<std::string>{"load", "cached", "cached ad"}));
    EXPECT_EQ(r->frame_of_load, uint64_t(std::lround(delay * 60))) << delay;
  }
}

TEST_F(Platform, ErrorAndSilentModes) {
  Runtime rt;
  auto err = std::make_shared<Recorder>(), silent = std::make_shared<Recorder>();
  p.SetFillMode(AdFillMode::Error);
  p.CreateAdNative({})->LoadRewardVideoAd({}, err, true);
  p.SetFillMode(AdFillMode::Silent);
  p.CreateAdNative({})->LoadRewardVideoAd({}, silent, true);
  Frames(rt, 120);
  EXPECT_EQ(err->events, (std::vector<std::string>{"error 20001 no ad fill"}));
  EXPECT_TRUE(silent->events.empty());
  EXPECT_EQ(p.loadCount(), 2);
}

// The game asks for a video with every level it loads: in a session of any length the platform
// counts them all but keeps only the latest.
TEST_F(Platform, ALongSessionCountsEveryLoadAndKeepsOnlyTheLatest) {
  p.SetFillMode(AdFillMode::Silent);
  auto r = std::make_shared<Recorder>();
  const int loads = int(AdPlatform::kKeptEntries) * 10 + 3;
  for (int i = 0; i < loads; ++i) {
    AdSlot slot;
    slot.codeId = std::to_string(i);
    p.CreateAdNative({})->LoadRewardVideoAd(slot, r, true);
  }
  EXPECT_EQ(p.loadCount(), loads);
  const std::vector<AdRequest> kept = p.requests();
  ASSERT_EQ(kept.size(), AdPlatform::kKeptEntries);
  EXPECT_EQ(kept.front().slot.codeId, std::to_string(loads - int(AdPlatform::kKeptEntries)));
  EXPECT_EQ(kept.back().slot.codeId, std::to_string(loads - 1));
}

// Every video shown and closed and every banner shown goes into the show log; a session that
// never takes it (a soak, a day's play) keeps only the latest, oldest first.
TEST_F(Platform, ALongSessionKeepsOnlyTheLatestShows) {
  const int rounds = int(AdPlatform::kKeptEntries) * 10;
  for (int i = 0; i < rounds; ++i) {
    ASSERT_TRUE(p.ShowVideo(i % 2 ? "full" : "reward", nullptr, nullptr, nullptr));
    ASSERT_TRUE(p.CloseShowing());
    p.ShowInline("banner", nullptr, nullptr, nullptr, true);
  }
  p.NoteShow("destroy last");
  const std::vector<std::string> log = p.TakeShowLog();
  ASSERT_EQ(log.size(), AdPlatform::kKeptEntries);
  // 64 entries end "... show full, close full, show banner, destroy last": the 63 before the
  // last are the final 21 rounds of three, the first of them an odd one.
  const std::vector<std::string> round_end = {"show full", "close full", "show banner"};
  EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end() - 1), round_end);
  EXPECT_EQ(log.back(), "destroy last");
  EXPECT_EQ(log.front(), "show full");
  EXPECT_TRUE(p.TakeShowLog().empty());
}

TEST_F(Platform, LoadsBeforeInitialisationReportAnError) {
  Session game;  // another game, whose platform nobody initialised
  Runtime rt;
  auto r = std::make_shared<Recorder>();
  AdPlatform::Instance().CreateAdNative({})->LoadRewardVideoAd({}, r, true);
  Frames(rt, 40);
  EXPECT_EQ(r->events, (std::vector<std::string>{"error 40000 sdk not initialised"}));
}

TEST_F(Platform, WithTheFlagOffReportsRunOnThePlatformsThread) {
  Runtime rt;
  for (bool lockstep : {true, false}) {
    p.SetLockstep(lockstep);
    auto r = std::make_shared<Recorder>();
    p.CreateAdNative({})->LoadRewardVideoAd({}, r, false);
    Frames(rt, 31);
    p.WaitIdle();
    ASSERT_EQ(r->events.size(), 3u) << lockstep;
    for (auto id : r->threads) EXPECT_NE(id, std::this_thread::get_id());
  }
}

TEST_F(Platform, WithTheFlagOnReportsWaitForTheMainThreadQueue) {
  Runtime rt;
  auto r = std::make_shared<Recorder>();
  p.CreateAdNative({})->LoadRewardVideoAd({}, r, true);
  Frames(rt, 30);
  ASSERT_EQ(r->events.size(), 3u);
  for (auto id : r->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(Platform, ADroppedClientHearsNothingMore) {
  Runtime rt;
  auto pending = std::make_shared<Recorder>(), queued = std::make_shared<Recorder>();
  p.CreateAdNative({})->LoadRewardVideoAd({}, pending, true);
  p.Deliver(true, [queued] { queued->Note("late"); });
  p.DropClients();
  Frames(rt, 60);
  EXPECT_TRUE(pending->events.empty());
  EXPECT_TRUE(queued->events.empty());
}

TEST(JavaBridgeStandIn, AnswersNoObjectAndReleasesArgumentsAlsoWhenTheCallFails) {
  EXPECT_TRUE(JavaBridge::GetStatic("org.runtime.player.RuntimePlayer", "currentActivity").IsNull());
  int before = JavaBridge::LiveArgumentLists();
  JavaObject context = JavaObject::Make("android.app.Activity");
  // On a null object and on an object whose class lacks the method the call fails.
  EXPECT_FALSE(ADMgr::CallJavaMethod({}, "show", "(I)V", {int32_t(1)}));
  JavaObject manager = JavaObject::Make("Manager");
  EXPECT_FALSE(ADMgr::CallJavaMethod(manager, "show", "(Landroid/content/Context;)V", {context}));
  EXPECT_EQ(JavaBridge::LiveArgumentLists(), before);
  EXPECT_TRUE(JavaBridge::TakeCalls().empty());

  JavaBridge::DefineMethod("Manager", "show", "(Landroid/content/Context;)V");
  EXPECT_TRUE(ADMgr::CallJavaMethod(manager, "show", "(Landroid/content/Context;)V", {context}));
  auto calls = JavaBridge::TakeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "show");
  ASSERT_EQ(calls[0].args.size(), 1u);
  EXPECT_EQ(std::get<JavaObject>(calls[0].args[0]), context);
  EXPECT_EQ(JavaBridge::LiveArgumentLists(), before);
}

}  // namespace
