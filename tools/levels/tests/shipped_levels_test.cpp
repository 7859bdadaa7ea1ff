// The shipped level set, checked by the level tool's own code: every rule holds for every level
// and for the set, the tiers have their fixed shape, and the set is exactly what the generator
// makes from the shipped seed, however many threads make it; another seed makes another set that
// keeps every rule too.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "asset_tables.h"
#include "game/puzzles/checker.h"
#include "game/puzzles/generator.h"
#include "game/puzzles/strategies.h"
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

SetCheck CheckGenerated(const GeneratedSet& set) {
  std::map<std::string, Details> tables(set.tables.begin(), set.tables.end());
  return CheckTables(set.chapters, [&](const std::string& name) -> Result<Details> { return tables.at(name); });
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
  EXPECT_EQ(per_tier[0], 30);
  EXPECT_EQ(per_tier[1], 30);
  EXPECT_EQ(per_tier[2], 100);
}

TEST(ShippedLevels, AreTheGeneratorsOutputForTheShippedSeed) {
  const Result<GeneratedSet> made = Generate({.seed = kShippedSeed, .progress = {}});
  ASSERT_TRUE(made) << made.error();
  const GeneratedSet& set = *made;
  EXPECT_EQ(ChapterTableText(set.chapters), Read(kAssets / "Tables" / "simple_chapter.json"));
  for (const auto& [name, table] : set.tables)
    EXPECT_EQ(NodeTableText(table), Read(kAssets / "Tables" / (name + ".json"))) << name;
}

TEST(Generator, ExpectsTheScaleTheCheckerMeasures) {
  // The hard tier is made before its own scale exists, by the generator's calibration: each
  // strategy's effort on the middle hard level, over the middle partial-path player's. It must
  // follow what the checker measures on the set it made (a strategy added without one would not).
  Debug::SetEcho(false);
  const Scale scale = CheckAssets(kAssets).grading.scale;
  ASSERT_GT(scale.partial_paths, 0);
  const auto& strategies = Strategies();
  ASSERT_EQ(scale.references.size(), strategies.size());
  for (size_t s = 0; s < strategies.size(); ++s) {
    const double measured = scale.references[s] / scale.partial_paths;
    EXPECT_NEAR(Calibration(strategies[s].name), measured, 0.25 * measured) << strategies[s].name;
  }
}

TEST(Generator, OtherSeedsGiveOtherValidSetsWhateverTheThreads) {
  // The generator's own promise: whatever the seed, every level it emits passes the checker and
  // the set keeps the grading; levels made side by side come out as when made one by one.
  const Result<GeneratedSet> side_by_side = Generate({.seed = 7, .progress = {}, .threads = 4});
  ASSERT_TRUE(side_by_side) << side_by_side.error();
  const GeneratedSet& set = *side_by_side;
  SetCheck check = CheckGenerated(set);
  EXPECT_TRUE(check.ok()) << FormatReport(check);
  EXPECT_NE(ChapterTableText(set.chapters), Read(kAssets / "Tables" / "simple_chapter.json"));
  const Result<GeneratedSet> one_by_one = Generate({.seed = 7, .progress = {}, .threads = 1});
  ASSERT_TRUE(one_by_one) << one_by_one.error();
  const GeneratedSet& alone = *one_by_one;
  EXPECT_EQ(ChapterTableText(alone.chapters), ChapterTableText(set.chapters));
  ASSERT_EQ(alone.tables.size(), set.tables.size());
  for (size_t k = 0; k < set.tables.size(); ++k)
    EXPECT_EQ(NodeTableText(alone.tables[k].second), NodeTableText(set.tables[k].second)) << set.tables[k].first;
}

}  // namespace
}  // namespace levels
