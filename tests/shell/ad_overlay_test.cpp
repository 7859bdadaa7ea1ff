// The device's screen around the game for the simulated advertising platform: a full-screen video
// covers the game at /AdOverlay and pauses it until the player taps its close button; the
// platform's reports made meanwhile reach the game in order once it goes on; a banner at the
// bottom pauses nothing and stays below a video.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/ad_platform.h"
#include "runtime/scene/behaviour.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/text.h"
#include "runtime/shell/ad_overlay.h"

namespace {

struct GameFrames : Behaviour {
  int frames = 0;
  std::string_view TypeName() const override { return "GameFrames"; }
  void OnFrame() override { ++frames; }
};

// Loads a rewarded video and shows it once it is ready, noting its reports as the game hears them.
struct Viewer : IRewardVideoAdListener, IRewardAdInteractionListener, std::enable_shared_from_this<Viewer> {
  std::vector<std::string> heard;
  void OnError(int, const std::string& m) override { heard.push_back("error " + m); }
  void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd>) override {}
  void OnRewardVideoCached() override {}
  void OnExpressRewardVideoAdLoad(std::shared_ptr<RewardVideoAd>) override {}
  void OnRewardVideoCached(std::shared_ptr<RewardVideoAd> ad) override {
    heard.push_back("ready");
    ad->SetRewardAdInteractionListener(shared_from_this(), true);
    ad->ShowRewardVideoAd();
  }
  void OnAdShow() override { heard.push_back("show"); }
  void OnAdVideoBarClick() override {}
  void OnAdClose() override { heard.push_back("close"); }
  void OnVideoComplete() override { heard.push_back("complete"); }
  void OnVideoSkip() override { heard.push_back("skip"); }
  void OnVideoError() override { heard.push_back("video error"); }
  void OnRewardVerify(bool, int, const std::string&) override { heard.push_back("verify"); }
};

struct Banner : IExpressAdListener {
  std::vector<std::shared_ptr<ExpressAd>> ads;
  void OnError(int, const std::string&) override {}
  void OnExpressAdLoad(std::vector<std::shared_ptr<ExpressAd>> loaded) override { ads = std::move(loaded); }
};

class Overlay : public testing::Test {
protected:
  void SetUp() override {
    AdAppSettings settings;
    settings.appId = "1";
    platform.Init({}, settings, nullptr);
    game = &runtime.root().AddComponent<GameFrames>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(1.0 / 60);
  }
  // A tap through the input system, as a player's finger.
  void Tap(const char* path) {
    SceneObject* o = runtime.root().Find(path);
    ASSERT_NE(o, nullptr) << path;
    Vector2 at = WorldToScreen(o->transform().WorldCenter(), runtime.referenceSize());
    runtime.input().Down(0, at);
    runtime.input().Up(0, at);
    Frames(1);
  }

  AdPlatform& platform = AdPlatform::Instance();
  Runtime runtime;
  std::unique_ptr<AdOverlay> overlay = std::make_unique<AdOverlay>(runtime);
  GameFrames* game = nullptr;
};

TEST_F(Overlay, ARewardedVideoPausesTheGameUntilItsCloseButtonIsTapped) {
  auto viewer = std::make_shared<Viewer>();
  platform.CreateAdNative({})->LoadRewardVideoAd({}, viewer, true);
  Frames(30);  // loaded, ready and shown at the end of the thirtieth frame
  ASSERT_EQ(platform.VideoShowing(), "reward");
  SceneObject* shown = runtime.root().Find("AdOverlay");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(runtime.cover(), shown);
  const int frames = game->frames;
  const double time = runtime.time();

  Frames(1);
  Text* countdown = shown->Find("Countdown")->GetComponent<Text>();
  EXPECT_EQ(countdown->text(), "5");
  Frames(6 * 60);  // the video plays to its end on the platform's clock
  EXPECT_EQ(countdown->text(), "");
  EXPECT_EQ(game->frames, frames);
  EXPECT_EQ(runtime.time(), time);
  EXPECT_EQ(viewer->heard, (std::vector<std::string>{"ready"})) << "the reports wait for the game";

  Tap("AdOverlay/Close");
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_EQ(platform.ShowingName(), "none");
  EXPECT_FALSE(runtime.paused());
  EXPECT_EQ(game->frames, frames) << "the game goes on from the frame after the tap";
  Frames(1);
  EXPECT_EQ(game->frames, frames + 1);
  EXPECT_EQ(viewer->heard, (std::vector<std::string>{"ready", "show", "complete", "verify", "close"}));
}

TEST_F(Overlay, ABannerPausesNothingAndStaysBelowAVideo) {
  auto banner = std::make_shared<Banner>();
  platform.CreateAdNative({})->LoadExpressBannerAd({}, banner, true);
  Frames(31);
  ASSERT_EQ(banner->ads.size(), 1u);
  platform.nativeAdManager().ShowExpressBannerAd({}, banner->ads[0]->handle(), nullptr, nullptr, true);
  SceneObject* bottom = runtime.root().Find("AdBanner");
  ASSERT_NE(bottom, nullptr);
  EXPECT_TRUE(bottom->activeSelf());
  const int frames = game->frames;
  Frames(10);
  EXPECT_FALSE(runtime.paused());
  EXPECT_EQ(game->frames, frames + 10);

  platform.CreateAdNative({})->LoadRewardVideoAd({}, std::make_shared<Viewer>(), true);
  Frames(30);
  ASSERT_TRUE(runtime.paused());
  EXPECT_EQ(runtime.root().children().back()->name(), "AdOverlay") << "the video is in front of the banner";
  ASSERT_TRUE(platform.CloseShowing());
  EXPECT_FALSE(runtime.paused());
  EXPECT_TRUE(bottom->activeSelf());
}

}  // namespace
