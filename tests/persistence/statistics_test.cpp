// The statistics service on a real directory: a first start without a file, counts read back by
// the next start, a damaged file moved aside for fresh counts, a folder that cannot be written
// (one clear line, the counts kept in memory and written once it can be), and no storage at all.
// The save beside it is never touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "game/stats/statistics.h"
#include "runtime/core/debug.h"
#include "runtime/core/session.h"
#include "runtime/platform/data_directory.h"
#include "data_folder_test.h"
#include "unprivileged.h"

namespace fs = std::filesystem;

namespace {

class StatisticsTest : public DataFolderTest {
protected:
  fs::path FilePath() const { return dir_ / "Statistics.json"; }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // A little of everything the game records.
  static void Play() {
    Statistics& s = Statistics::Instance();
    s.RecordAttempt(kEasyTier);
    s.RecordAttempt(kEasyTier);
    s.RecordWin(kEasyTier);
    s.RecordAnswer(kEasyTier);
    s.RecordChallengeRun(4);
    s.RecordDailyWin("2026-12-24", 70, true);
    s.RecordDailyWin("2026-12-25", 83.5, true);
  }
  static void ExpectPlayed() {
    const Statistics& s = Statistics::Instance();
    EXPECT_EQ(s.record().tiers[kEasyTier].attempts, 2);
    EXPECT_EQ(s.record().tiers[kEasyTier].won, 1);
    EXPECT_EQ(s.record().tiers[kEasyTier].answers, 1);
    EXPECT_EQ(s.record().best_run, 4);
    EXPECT_EQ(s.DailyStreak("2026-12-25"), 2);
    EXPECT_EQ(s.DailyDaysSolved(), (std::vector<std::string>{"2026-12-24", "2026-12-25"}));
  }
  static bool Fresh() { return Statistics::Instance().record().Encode() == StatisticsRecord{}.Encode(); }
};

TEST_F(StatisticsTest, NoFileGivesFreshCountsAndTheFirstChangeWritesOne) {
  Statistics::Instance().Load();
  EXPECT_TRUE(Fresh());
  EXPECT_EQ(Names(), std::vector<std::string>{});  // nothing written for a start alone
  EXPECT_FALSE(Statistics::Instance().DailySolved("2026-12-25"));
  EXPECT_EQ(Statistics::Instance().DailyStreak("2026-12-25"), 0);

  Play();
  EXPECT_EQ(Names(), std::vector<std::string>{"Statistics.json"});
  Restart();
  Statistics::Instance().Load();
  ExpectPlayed();
  EXPECT_TRUE(Statistics::Instance().DailySolved("2026-12-25"));
  EXPECT_FALSE(Statistics::Instance().DailySolved("2026-12-23"));
  EXPECT_EQ(LogLines(LogLevel::Error), std::vector<std::string>{});
  EXPECT_EQ(LogLines(LogLevel::Info), std::vector<std::string>{});
}

TEST_F(StatisticsTest, ARecordBeforeAnyLoadReadsTheFileFirst) {
  Play();
  Restart();
  Statistics::Instance().RecordWin(kEasyTier);  // the daily board may record first
  EXPECT_EQ(Statistics::Instance().record().tiers[kEasyTier].won, 2);
  EXPECT_EQ(Statistics::Instance().record().days.size(), 2u);
}

TEST_F(StatisticsTest, ADamagedFileIsMovedAsideAndTheCountsStartFresh) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"cut short", R"({"version":1,"tiers":{"easy":{"won":3)", "parse error"},
      {"not text", std::string("\0\x01\xff", 3), "not JSON"},
      {"a count out of range", R"({"version":1,"challenge":{"best":-2}})", "challenge.best"},
      {"larger than statistics can be", std::string(StatisticsRecord::kMaxBytes + 1, ' '), "more than the statistics can be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    Write(FilePath(), c.text);
    Restart();
    log_.Take();
    Statistics::Instance().Load();
    const std::vector<std::string> errors = LogLines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("moved aside to " + FilePath().string() + ".damaged-"), std::string::npos) << errors[0];
    EXPECT_TRUE(Fresh());
    std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("Statistics.json.damaged-", 0), 0u) << names[0];
    EXPECT_EQ(Read(dir_ / names[0]), c.text);  // kept as it was

    Play();  // the next change writes a fresh file beside the one moved aside
    EXPECT_EQ(Names().size(), 2u);
    Restart();
    Statistics::Instance().Load();
    ExpectPlayed();
  }
}

TEST_F(StatisticsTest, AFileThatCanBeNeitherReadNorMovedAsideIsNeverReplaced) {
  Write(FilePath(), "damaged");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  save_test::RunUnprivileged(root_, [&] {
    Statistics::Instance().Load();
    Play();
    fs::permissions(dir_, fs::perms::owner_all);
    Play();  // even once the folder can be written
    const std::vector<std::string> errors = LogLines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nor moved aside"), std::string::npos) << errors[0];
    EXPECT_EQ(Read(FilePath()), "damaged");
    EXPECT_EQ(Statistics::Instance().record().tiers[kEasyTier].won, 2);  // counted in memory
  });
}

TEST_F(StatisticsTest, AReadOnlyFolderSaysSoOnceAndPlayGoesOnWithTheCountsInMemory) {
  Play();
  const std::string before = Read(FilePath());
  Restart();
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  save_test::RunUnprivileged(root_, [&] {
    log_.Take();
    Statistics::Instance().RecordWin(kMediumTier);
    Statistics::Instance().RecordWin(kMediumTier);
    const std::vector<std::string> errors = LogLines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("statistics not written, the previous file is kept and play goes on"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("cannot create a temporary file"), std::string::npos) << errors[0];
    EXPECT_EQ(Read(FilePath()), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"Statistics.json"});
    EXPECT_EQ(Statistics::Instance().record().tiers[kMediumTier].won, 2);

    fs::permissions(dir_, fs::perms::owner_all);
    Statistics::Instance().RecordWin(kMediumTier);
    EXPECT_EQ(LogLines(LogLevel::Info), std::vector<std::string>{"statistics written again to " + FilePath().string()});
  });
  Restart();
  Statistics::Instance().Load();
  EXPECT_EQ(Statistics::Instance().record().tiers[kMediumTier].won, 3);
  ExpectPlayed();
}

TEST_F(StatisticsTest, NoStorageKeepsTheCountsInMemoryAndSaysSoOnce) {
  std::optional<std::string> home, xdg;
  if (const char* v = std::getenv("HOME")) home = v;
  if (const char* v = std::getenv("XDG_DATA_HOME")) xdg = v;
  DataDirectory::Set({});
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  Play();
  ExpectPlayed();
  EXPECT_EQ(LogLines(LogLevel::Info), std::vector<std::string>{"statistics are not kept: this device has no storage"});
  EXPECT_EQ(LogLines(LogLevel::Error), std::vector<std::string>{});
  if (home) setenv("HOME", home->c_str(), 1);
  if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);
  EXPECT_FALSE(fs::exists(root_ / "share"));
}

TEST_F(StatisticsTest, ABadTierOrDateIsRefusedWithALineAndChangesNothing) {
  Statistics::Instance().RecordWin(7);
  Statistics::Instance().RecordAttempt(-1);
  Statistics::Instance().RecordDailyWin("2026-02-30", 10, true);
  Statistics::Instance().RecordDailyWin("yesterday", 10, true);
  EXPECT_EQ(LogLines(LogLevel::Error).size(), 4u);
  EXPECT_TRUE(Fresh());
  EXPECT_EQ(Statistics::Instance().DailyStreak("not a date"), 0);
  EXPECT_FALSE(Statistics::Instance().DailySolved(""));
}

}  // namespace
