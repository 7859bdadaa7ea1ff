// The ad settings file: slot ids and the platform's application settings, and what a missing or
// bad file does (advertising off, one clear log line, the game goes on).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads_scene.h"
#include "game/ads/ads_settings.h"

namespace {

std::string Valid(const std::string& replace_from = "", const std::string& replace_to = "") {
  std::ifstream in(std::string(NUMPATH_TEST_DATA) + "/scenes/ads/ads.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!replace_from.empty()) {
    size_t at = text.find(replace_from);
    EXPECT_NE(at, std::string::npos) << replace_from;
    if (at != std::string::npos) text.replace(at, replace_from.size(), replace_to);
  }
  return text;
}

TEST(AdsSettingsFile, ReadsSlotsAppSettingsAndCodeGroups) {
  auto s = AdsSettings::Parse(Valid());
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->Slot("reward_video"), "948210301");
  EXPECT_EQ(s->Slot("express_full_screen_video"), "948210310");
  EXPECT_EQ(s->Slot("no such kind"), "");
  EXPECT_EQ(s->app.appId, "5462031");
  EXPECT_EQ(s->app.rewardName, "answer");
  ASSERT_EQ(s->app.codeGroups.count(1001), 1u);
  EXPECT_EQ(s->app.codeGroups[1001].slotId, "948210301");
  EXPECT_EQ(s->app.codeGroups[1001].type, AdSlotType::RewardVideo);
}

TEST(AdsSettingsFile, RejectsBadFilesNamingTheEntry) {
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {"{ not json", "not JSON"},
      {"[]", "not a JSON object"},
      {"{\"app\": " + std::string(1000, '[') + std::string(1000, ']') + "}", "nested deeper than 64 arrays and objects"},
      {Valid("\"app_name\": \"numpath\"", "\"app_name\": \"" + std::string(AdsSettings::kMaxBytes, 'n') + "\""),
       "more than the 65536 it may have"},
      {Valid("\"reward_amount\": 1", "\"reward_amount\": 1e400"), "number overflow parsing '1e400'"},
      {Valid("\"reward_amount\": 1", "\"reward_amount\": 3000000000"), "app/reward_amount: expected a whole number from 0 to"},
      {Valid("\"reward_amount\": 1", "\"reward_amount\": -1"), "app/reward_amount"},
      {Valid("\"reward_amount\": 1", "\"reward_amount\": 1.5"), "app/reward_amount"},
      {Valid("\"app_name\": \"numpath\"", "\"app_name\": 5"), "app/app_name: expected a text"},
      {Valid("\"debug\": false", "\"debug\": \"no\""), "app/debug: expected true or false"},
      {Valid("\"type\": \"RewardVideo\"", "\"type\": 5"), "code_groups/1001/type: expected the name of a slot type"},
      {Valid("\"1001\"", "\"99999999999999999999\""), "code_groups/99999999999999999999: expected a whole number"},
      {Valid("\"1001\"", "\"" + std::string(5000, '7') + "x\""), "code_groups/7777"},
      {Valid("\"app_id\": \"5462031\"", "\"app_id\": \"\""), "app/app_id"},
      {Valid("\"948210301\"", "\"94821030\""), "slots/reward_video: expected a nine-digit slot id"},
      {Valid("\"948210302\"", "\"94821030x\""), "slots/full_screen_video"},
      {Valid("\"express_banner\": \"948210303\",", ""), "slots/express_banner"},
      {Valid("\"1001\"", "\"ten\""), "code_groups/ten"},
  };
  for (const Case& c : cases) {
    Result<AdsSettings> s = AdsSettings::Parse(c.text);
    EXPECT_FALSE(s) << c.error;
    EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
    EXPECT_LT(s.error().size(), 250u) << s.error();
  }
}

// A session whose assets have no settings file: one error line at start, no loads, no crash.
TEST(AdsSettingsFile, WithoutTheFileAdvertisingIsOffAndTheGameGoesOn) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("numpath-ads-nosettings-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(std::string(NUMPATH_TEST_DATA) + "/scenes/ads/scene.json", dir / "scene.json", fs::copy_options::overwrite_existing);
  Debug::SetEcho(false);
  RegisterTipsAndAdsComponents();
  Resources::SetRoot(dir.string());
  LogCapture log;
  {
    Runtime rt;
    ASSERT_TRUE(LoadSceneFile((dir / "scene.json").string(), rt.root()));
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ads settings: no \"ads.json\" in the assets; advertising is off"));
    ADController* facade = rt.root().Find("Canvas/Game/Tips")->GetComponent<ADController>();
    int answers = 0;
    facade->LoadRewardAd([&] { ++answers; });
    for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ADMgr: advertising is off; no rewarded video is requested"));
    EXPECT_EQ(AdPlatform::Instance().loadCount(), 0);
    EXPECT_FALSE(AdPlatform::Instance().initialised());
    EXPECT_EQ(answers, 0);
  }
  fs::remove_all(dir);
}

}  // namespace
