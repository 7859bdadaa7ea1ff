// The shipped level set, checked by the level tool's own code: every rule holds for every level,
// the tiers have the expected shape, difficulty rises band by band, and the set is exactly what
// the generator makes from the shipped seed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "checker.h"
#include "generator.h"
#include "runtime/core/debug.h"

namespace levels {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(NUMPATH_SOURCE_DIR) / "assets";

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedLevels, EveryLevelPassesEveryRule) {
  Debug::SetEcho(false);
  SetCheck check = CheckAssets(kAssets);
  EXPECT_TRUE(check.ok()) << FormatReport(check);
  std::map<int, int> per_tier;
  for (const auto& l : check.levels) {
    ++per_tier[l.level.type];
    EXPECT_EQ(l.solution.winning, 1u) << l.level.detail_id;
    EXPECT_FALSE(l.solution.exhausted) << l.level.detail_id;
  }
  EXPECT_GE(per_tier[0], 30);
  EXPECT_GE(per_tier[1], 30);
  EXPECT_EQ(per_tier[2], 100);
}

TEST(ShippedLevels, SearchSpaceRisesTierByTierAndBandByBand) {
  SetCheck check = CheckAssets(kAssets);
  // Groups: easy, medium, then the five hard bands; the geometric mean of the search space.
  std::vector<double> log_sum(7, 0);
  std::vector<int> count(7, 0);
  for (const auto& l : check.levels) {
    int group = l.level.type < 2 ? l.level.type : 2 + (l.level.name - 1) / kBandWidth;
    log_sum[size_t(group)] += std::log2(1.0 + double(l.solution.complete));
    ++count[size_t(group)];
  }
  for (size_t g = 1; g < log_sum.size(); ++g) {
    ASSERT_GT(count[g], 0);
    EXPECT_GT(log_sum[g] / count[g], log_sum[g - 1] / count[g - 1]) << "group " << g;
  }
}

TEST(ShippedLevels, AreTheGeneratorsOutputForTheShippedSeed) {
  GeneratedSet set = Generate({.seed = kShippedSeed, .progress = {}});
  EXPECT_EQ(ChapterTableText(set.chapters), Read(kAssets / "Tables" / "simple_chapter.json"));
  for (const auto& [name, table] : set.tables)
    EXPECT_EQ(NodeTableText(table), Read(kAssets / "Tables" / (name + ".json"))) << name;
}

TEST(Generator, OtherSeedsGiveOtherValidSets) {
  // The generator's own promise: whatever the seed, every level it emits passes the checker.
  GeneratedSet set = Generate({.seed = 7, .progress = {}});
  std::map<std::string, Details> tables(set.tables.begin(), set.tables.end());
  SetCheck check = CheckTables(set.chapters, [&](const std::string& name, std::string*) -> std::optional<Details> {
    return tables.at(name);
  });
  EXPECT_TRUE(check.ok()) << FormatReport(check);
  EXPECT_NE(ChapterTableText(set.chapters), ChapterTableText(Generate({.seed = kShippedSeed, .progress = {}}).chapters));
}

}  // namespace
}  // namespace levels
