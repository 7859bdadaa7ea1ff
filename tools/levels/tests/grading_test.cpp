// The grading: the shipped set keeps every rule, and each rule, broken once in a copy of the
// shipped set's figures, is named with its level or group.
#include <gtest/gtest.h>

#include <functional>

#include "asset_tables.h"
#include "game/puzzles/checker.h"
#include "game/puzzles/grading.h"
#include "game/puzzles/strategies.h"
#include "runtime/core/debug.h"

namespace levels {
namespace {

const std::vector<LevelCheck>& Shipped() {
  static const SetCheck check = [] {
    Debug::SetEcho(false);
    return CheckAssets(std::filesystem::path(NUMPATH_SOURCE_DIR) / "assets");
  }();
  return check.levels;
}

using Levels = std::vector<LevelCheck>;

LevelCheck& At(Levels& levels, int tier, int name) {
  for (auto& l : levels)
    if (l.level.type == tier && l.level.name == name) return l;
  throw std::out_of_range("no such level");
}

// Every level of a tier whose name lies in [first, last].
void ForLevels(Levels& levels, int tier, int first, int last, const std::function<void(LevelCheck&)>& change) {
  for (auto& l : levels)
    if (l.level.type == tier && l.level.name >= first && l.level.name <= last) change(l);
}

size_t StrategyNamed(const char* name) {
  const auto& all = Strategies();
  for (size_t s = 0; s < all.size(); ++s)
    if (std::string(all[s].name) == name) return s;
  throw std::out_of_range(name);
}

void Harder(LevelCheck& l, double factor) {
  for (double& e : l.efforts) e *= factor;
}

std::string Problems(const Levels& levels) {
  std::string all;
  for (const auto& p : Grade(levels).problems) all += p + "\n";
  return all;
}

TEST(Grading, TheShippedSetKeepsEveryRule) { EXPECT_EQ(Problems(Shipped()), ""); }

TEST(Grading, EachBrokenRuleIsNamedWithItsLevelOrGroup) {
  struct Case {
    const char* what;
    std::function<void(Levels&)> breaks;
    const char* problem;
  };
  const Case cases[] = {
      // Rules of each level and each group.
      {"a short hard answer", [](Levels& l) { At(l, 2, 3).answer_operations = 3; },
       "hard_003 (hard 3): the answer has 3 operations; hard 1-20 asks for 4 to 6"},
      {"a big number on a medium answer", [](Levels& l) { At(l, 1, 4).answer_peak = 151; },
       "medium_04 (medium 4): the answer reaches 151, above the 150 that medium allows"},
      {"too few near misses", [](Levels& l) { At(l, 2, 30).solution.near_misses = 1; },
       "hard_030 (hard 30): 1 near misses; hard 21-40 asks for at least 2"},
      {"two nodes a player dismisses at a glance", [](Levels& l) { At(l, 1, 2).solution.off_paths = {0, 1}; },
       "medium_02 (medium 2): 2 nodes on no start-to-end path; medium allows 1"},
      {"four greedy levels in band 1",
       [](Levels& l) {
         for (int k = 1; k <= 4; ++k) At(l, 2, k).player.greedy = true;
       },
       "hard 1-20: 4 of 20 levels fall to a greedy player (20 %, at most 15 %): hard_001 hard_002 hard_003 hard_004"},
      // Difficulty by the consensus.
      {"medium no harder than easy", [](Levels& l) { ForLevels(l, 1, 1, 30, [](LevelCheck& c) { Harder(c, 0.5); }); },
       "medium: median consensus"},
      {"one strategy finds band 3 easier than band 2",
       [](Levels& l) {
         const size_t s = StrategyNamed("toward");
         ForLevels(l, 2, 41, 60, [&](LevelCheck& c) { c.efforts[s] = 1; });
       },
       "hard 41-60: the toward player's median effort 1 does not rise above hard 21-40's"},
      {"a hard level far from its band's middle", [](Levels& l) { Harder(At(l, 2, 45), 5); },
       "hard_045 (hard 45): consensus"},
      {"two bands overlapping",
       [](Levels& l) {
         ForLevels(l, 2, 21, 30, [](LevelCheck& c) { Harder(c, 0.55); });
         ForLevels(l, 2, 11, 20, [](LevelCheck& c) { Harder(c, 1.8); });
       },
       "hard 21-40: a level of hard 1-20 is harder than one of it in"},
      {"a family harder for one strategy",
       [](Levels& l) {
         const size_t s = StrategyNamed("paths");
         ForLevels(l, 2, 1, 100, [&](LevelCheck& c) {
           if (c.family == Family::Ring) c.efforts[s] *= 6;
         });
       },
       "hard: the ring family's median effort for the paths player is"},
      {"a family harder in one band",
       [](Levels& l) {
         ForLevels(l, 2, 61, 80, [](LevelCheck& c) {
           if (c.family == Family::Bridge) Harder(c, 1.9);
         });
       },
       "hard 61-80: the bridge family's median consensus"},
      {"families in a fixed rotation",
       [](Levels& l) {
         ForLevels(l, 2, 1, 100, [](LevelCheck& c) { c.family = kFamilies[size_t(c.level.name) % 4]; });
       },
       "hard: the layout families repeat every 4 levels"},
      // The ramp.
      {"band 1 far above the end of medium",
       [](Levels& l) { ForLevels(l, 1, 21, 30, [](LevelCheck& c) { Harder(c, 0.6); }); },
       "hard 1-20: median consensus"},
      {"a spike in easy", [](Levels& l) { Harder(At(l, 0, 26), 3); }, "easy_26 (easy 26): consensus"},
      {"a spike for one strategy in medium",
       [](Levels& l) { At(l, 1, 12).efforts[StrategyNamed("paths")] *= 8; },
       "medium_12 (medium 12): the paths player's effort"},
      {"a ten of medium no harder than the ten before",
       [](Levels& l) { ForLevels(l, 1, 11, 20, [](LevelCheck& c) { Harder(c, 1.6); }); },
       "medium 21-30: median consensus"},
      // Tells.
      {"divisions on answers always whole",
       [](Levels& l) {
         for (auto& c : l) {
           c.divisions.answer_whole = c.divisions.answer_divisions;
           c.divisions.losing_whole = c.divisions.losing_divisions / 4;
         }
       },
       "the set: "},
      {"whole numbers all the way",
       [](Levels& l) {
         for (auto& c : l) c.answer_fraction = false;
       },
       "medium and hard: 0 of 130 answers pass a value that is not a whole number (0 %), not 15 % to 50 %"},
      {"a quota of fractions per band",
       [](Levels& l) {
         ForLevels(l, 2, 1, 100, [](LevelCheck& c) { c.answer_fraction = (c.level.name - 1) % 20 < 5; });
       },
       "hard: answers passing a fraction per band 5 5 5 5 5 do not rise with the band"},
      {"no longest answer", [](Levels& l) { ForLevels(l, 2, 1, 100, [](LevelCheck& c) { c.answer_longest = false; }); },
       "hard: the answer is a longest start-to-end path in 0 of 100 levels, fewer than 5"},
      {"too many shortest answers",
       [](Levels& l) { ForLevels(l, 2, 1, 21, [](LevelCheck& c) { c.answer_shortest = true; }); },
       "hard: the answer is a shortest start-to-end path in"},
      {"the exploit as quick in band 5 as in band 1",
       [](Levels& l) {
         const size_t s = StrategyNamed("whole-short");
         ForLevels(l, 2, 1, 100, [&](LevelCheck& c) { c.efforts[s] = 2 + (c.level.name - 1) / 20 * 0.2; });
       },
       "hard: \"whole values first, then shortest\" finds the answer after"},
      // The tutorial and repeats.
      {"answer length read off the board's size",
       [](Levels& l) { ForLevels(l, 2, 1, 100, [](LevelCheck& c) { c.nodes = 2 * c.answer_operations + 3; }); },
       "hard: nodes - 2 x answer operations takes 1 values"},
      {"the same puzzle twice", [](Levels& l) { At(l, 0, 4).answer_nodes = At(l, 0, 3).answer_nodes; },
       "easy_04 (easy 4): the same start, target and answer operations as easy_03 (easy 3)"},
      {"a forced level after the first three", [](Levels& l) { At(l, 0, 7).solution.complete = 1; },
       "easy_07 (easy 7): offers no choice at all; only easy 1 to 3 may be forced"},
      {"a one-operation answer after the first five", [](Levels& l) { At(l, 0, 8).answer_operations = 1; },
       "easy_08 (easy 8): answers with one operation; only easy 1 to 5 may"},
      {"an early level that teaches nothing new",
       [](Levels& l) {
         LevelCheck& fifth = At(l, 0, 5);
         const Chaper level = fifth.level;
         fifth = At(l, 0, 4);
         fifth.level = level;
       },
       "easy_05 (easy 5): brings no idea that the easy levels before it did not"},
      {"the first value below zero with a fraction beside it",
       [](Levels& l) {
         for (int k = 1; k <= 30; ++k)
           if (At(l, 0, k).answer_negative) {
             At(l, 0, k).answer_fraction = true;
             break;
           }
       },
       "the first value below zero comes with other new ideas (a fraction)"},
      {"division only early",
       [](Levels& l) {
         ForLevels(l, 0, 21, 30, [](LevelCheck& c) {
           for (auto& d : c.answer_nodes)
             if (d.type == ElementType::除法) d.type = ElementType::乘法;
         });
       },
       "easy 21-30: 0 answers divide, fewer than 2"},
      {"a family short of its share of the hard tier",
       [](Levels& l) {
         int moved = 0;
         ForLevels(l, 2, 1, 100, [&](LevelCheck& c) {
           if (c.family == Family::Ring && moved < 11) {
             c.family = Family::Grid;
             ++moved;
           }
         });
       },
       "hard: the ring family holds 14 of 100 levels (14 %), less than 15 %"},
      // The challenge.
      {"a last band too long for the quick player",
       [](Levels& l) { ForLevels(l, 2, 81, 100, [](LevelCheck& c) { Harder(c, 3); }); },
       "challenge: the quick player (1.15 s a partial path) finishes 0 % of runs, fewer than 95 %"},
      {"no pressure at the end",
       [](Levels& l) { ForLevels(l, 2, 61, 100, [](LevelCheck& c) { Harder(c, 0.3); }); },
       "time in hand after bands 3, 4 and 5"},
      {"a first band that ends the slow player's run",
       [](Levels& l) { ForLevels(l, 2, 1, 3, [](LevelCheck& c) { Harder(c, 6); }); },
       "challenge: the slow player (3.5 s a partial path) loses the first level in"},
  };
  for (const auto& c : cases) {
    Levels levels = Shipped();
    c.breaks(levels);
    const std::string problems = Problems(levels);
    EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << ":\n" << problems;
  }
}

TEST(Grading, AShareAtItsLimitIsKept) {
  // Three greedy levels of twenty are 15 %, the most band 1 allows.
  Levels levels = Shipped();
  for (int k = 1; k <= 3; ++k) At(levels, 2, k).player.greedy = true;
  EXPECT_EQ(Problems(levels).find("greedy player"), std::string::npos) << Problems(levels);
}

TEST(Grading, TheConsensusIsTheMedianOfEachStrategyOverItsHardMedian) {
  // Doubling one strategy's efforts on every level changes no level's consensus: it is measured
  // against that strategy's own median.
  Levels levels = Shipped();
  const Grading before = Grade(levels);
  for (auto& l : levels) l.efforts[StrategyNamed("random")] *= 2;
  const Grading after = Grade(levels);
  ASSERT_EQ(before.consensus.size(), after.consensus.size());
  for (size_t k = 0; k < before.consensus.size(); ++k) EXPECT_DOUBLE_EQ(before.consensus[k], after.consensus[k]);
  // The middle hard level stands at about 1.
  std::vector<double> hard;
  for (size_t k = 0; k < levels.size(); ++k)
    if (levels[k].level.type == 2) hard.push_back(after.consensus[k]);
  EXPECT_NEAR(Median(hard), 1.0, 0.1);
}

}  // namespace
}  // namespace levels
