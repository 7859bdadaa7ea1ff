// The grading: the shipped set keeps every rule, and each rule, broken once in a copy of the
// shipped set's figures, is named with its level or group.
#include <gtest/gtest.h>

#include <functional>

#include "checker.h"
#include "grading.h"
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

LevelCheck& At(std::vector<LevelCheck>& levels, int tier, int name) {
  for (auto& l : levels)
    if (l.level.type == tier && l.level.name == name) return l;
  throw std::out_of_range("no such level");
}

void ForTier(std::vector<LevelCheck>& levels, int tier, const std::function<void(LevelCheck&)>& change) {
  for (auto& l : levels)
    if (l.level.type == tier) change(l);
}

std::string Problems(const std::vector<LevelCheck>& levels) {
  std::string all;
  for (const auto& p : Grade(levels).problems) all += p + "\n";
  return all;
}

TEST(Grading, TheShippedSetKeepsEveryRule) { EXPECT_EQ(Problems(Shipped()), ""); }

TEST(Grading, EachBrokenRuleIsNamedWithItsLevelOrGroup) {
  using Levels = std::vector<LevelCheck>;
  struct Case {
    const char* what;
    std::function<void(Levels&)> breaks;
    const char* problem;
  };
  const Case cases[] = {
      {"an easy level too long to search", [](Levels& l) { At(l, 0, 5).player.effort = 13; },
       "easy_05 (easy 5): effort 13, above the 12 that easy allows"},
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
      {"a medium tier that asks too much", [](Levels& l) { ForTier(l, 1, [](LevelCheck& c) { c.player.effort = 16; }); },
       "medium: median effort 16, outside 6 to 15"},
      {"band 1 then no harder than medium", [](Levels& l) { ForTier(l, 1, [](LevelCheck& c) { c.player.effort = 16; }); },
       "hard 1-20: median effort 12 does not rise above medium's 16"},
      {"answer length read off the board's size",
       [](Levels& l) { ForTier(l, 2, [](LevelCheck& c) { c.nodes = 2 * c.answer_operations + 3; }); },
       "hard: nodes - 2 x answer operations takes 1 values"},
      {"no shortest answers", [](Levels& l) { ForTier(l, 2, [](LevelCheck& c) { c.answer_shortest = false; }); },
       "hard: the answer is a shortest start-to-end path in 0 of 100 levels (0 %), not 10 to 30 %"},
      {"too many shortest answers",
       [](Levels& l) {
         for (int k = 1; k <= 31; ++k) At(l, 2, k).answer_shortest = true;
         for (int k = 32; k <= 100; ++k) At(l, 2, k).answer_shortest = false;
       },
       "31 of 100 levels (31 %), not 10 to 30 %"},
      {"whole numbers all the way",
       [](Levels& l) {
         for (auto& c : l) c.answer_fraction = false;
       },
       "medium and hard: 0 of 130 answers pass a value that is not a whole number, fewer than one in ten"},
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
      {"no division by easy 15",
       [](Levels& l) {
         ForTier(l, 0, [](LevelCheck& c) {
           for (auto& d : c.answer_nodes)
             if (d.type == ElementType::除法) d.type = ElementType::乘法;
         });
       },
       "easy: no answer of levels 1 to 15 uses division"},
      {"a family short of its share of the hard tier",
       [](Levels& l) {
         int moved = 0;
         ForTier(l, 2, [&](LevelCheck& c) {
           if (c.family == Family::Ring && moved < 11) {
             c.family = Family::Grid;
             ++moved;
           }
         });
       },
       "hard: the ring family holds 14 of 100 levels (14 %), less than 15 %"},
      {"one family only",
       [](Levels& l) {
         for (auto& c : l) c.family = Family::Grid;
       },
       "the set has 1 families of layout, fewer than 3"},
      {"a last band too long for the steady player",
       [](Levels& l) {
         for (int k = 81; k <= 100; ++k) At(l, 2, k).player.effort = 110;
       },
       "challenge: a player at 1.5 s a partial path stops after"},
      {"a challenge the slow player finishes",
       [](Levels& l) { ForTier(l, 2, [](LevelCheck& c) { c.player.effort = 1; }); },
       "challenge: a player at 3 s a partial path wins 100 to 100 levels, not ending within bands 2 to 4 in every run"},
      {"a first band that ends the slow player's run",
       [](Levels& l) {
         for (int k = 1; k <= 20; ++k) At(l, 2, k).player.effort = 19;
       },
       "challenge: a player at 3 s a partial path wins 0 to"},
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
  std::vector<LevelCheck> levels = Shipped();
  for (int k = 1; k <= 3; ++k) At(levels, 2, k).player.greedy = true;
  EXPECT_EQ(Problems(levels).find("greedy player"), std::string::npos) << Problems(levels);
}

}  // namespace
}  // namespace levels
