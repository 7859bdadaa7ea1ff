// The checker: each rule of a shipped level broken once on a small valid level, and the rules of
// a whole table set (numbering of the tiers, missing tables).
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "game/puzzles/checker.h"

namespace levels {
namespace {

using T = ElementType;

Detail N(T type, int32_t count, int32_t x, int32_t y, const char* links) {
  Detail d;
  d.type = type;
  d.count = count;
  d.pos_x = x;
  d.pos_y = y;
  d.link_ids = links;
  return d;
}

struct Level {
  Chaper chaper;
  Details table;
};

// start 3, +2, end 5 in a row: valid.
Level Valid() {
  Level l;
  l.chaper.scale = 100;
  l.chaper.answer_ids = "1,2,3";
  l.chaper.detail_id = "valid";
  l.table.simple_detail = {N(T::起点, 3, -200, 0, "2"), N(T::加法, 2, 0, 0, "3"), N(T::终点, 5, 200, 0, "0")};
  return l;
}

std::string Problems(const LevelCheck& c) {
  std::string all;
  for (const auto& p : c.problems) all += p + "\n";
  return all;
}

TEST(Checker, ValidLevelPasses) {
  Level l = Valid();
  LevelCheck c = CheckLevel(l.chaper, l.table);
  EXPECT_EQ(Problems(c), "");
  EXPECT_EQ(c.solution.winning, 1u);
  EXPECT_EQ(c.answer_path, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(c.links, 2);
}

TEST(Checker, EachBrokenRuleIsNamed) {
  struct Case {
    const char* what;
    std::function<void(Level&)> breaks;
    const char* problem;
  };
  const Case cases[] = {
      {"overlap", [](Level& l) { l.table.simple_detail[1].pos_x = -150; }, "nodes 1 and 2 overlap"},
      {"too close", [](Level& l) { l.table.simple_detail[1].pos_x = -95; }, "nodes 1 and 2 are too close"},
      {"outside the area", [](Level& l) { l.table.simple_detail[2].pos_x = 280; }, "node 3 at (280, 0) lies outside"},
      {"offset pushes out", [](Level& l) { l.chaper.offset_y = 420; }, "node 1 at (-200, 420) lies outside"},
      {"bigger scale pushes out", [](Level& l) { l.chaper.scale = 250; }, "lies outside the board area at scale 250"},
      {"line through a node", [](Level& l) { l.table.simple_detail[0].link_ids = "2,3"; }, "line 1-3 passes through node 2"},
      {"self-link", [](Level& l) { l.table.simple_detail[1].link_ids = "2,3"; }, "node 2 links to itself"},
      {"no winning path", [](Level& l) { l.table.simple_detail[2].count = 6; }, "no winning path"},
      {"answer not a winning path", [](Level& l) { l.chaper.answer_ids = "1,3"; }, "is not the node set of a winning path"},
      {"answer out of range", [](Level& l) { l.chaper.answer_ids = "1,2,3,9"; }, "answer_ids: malformed number list"},
      {"answer malformed", [](Level& l) { l.chaper.answer_ids = "1,2,,3"; }, "piece 3 (\"\") is empty"},
      {"answer twice", [](Level& l) { l.chaper.answer_ids = "1,2,2,3"; }, "names node 2 twice"},
      {"malformed links", [](Level& l) { l.table.simple_detail[1].link_ids = "3,"; }, "malformed links, board loading stops: node 2"},
      {"unknown kind", [](Level& l) { l.table.simple_detail.push_back(N(static_cast<T>(7), 1, 0, 300, "0")); }, "node 4 has no known kind (7)"},
      {"scale zero", [](Level& l) { l.chaper.scale = 0; }, "scale 0 is not a positive percentage"},
      {"labels too small to read", [](Level& l) { l.chaper.scale = 70; },
       "scale 70 is below 80, where node labels are too small to read on a phone"},
      {"two winning paths", [](Level& l) {
         l.table.simple_detail = {N(T::起点, 1, -200, 0, "2,3"), N(T::加法, 2, 0, 200, "4"), N(T::加法, 2, 0, -200, "4"),
                                  N(T::终点, 3, 200, 0, "0")};
         l.chaper.answer_ids = "1,2,4";
       }, "2 winning paths, not exactly one"},
      {"crossing lines", [](Level& l) {
         l.table.simple_detail = {N(T::起点, 3, -200, 200, "2"), N(T::加法, 2, 200, -200, "3"), N(T::终点, 5, 200, 200, "4"),
                                  N(T::加法, 1, -200, -200, "0")};
       }, "lines 1-2 and 3-4 cross"},
      {"a decoy ties the target but for rounding", [](Level& l) {
         l.table.simple_detail = {N(T::起点, 13, -200, 0, "2,4"), N(T::除法, 11, -100, 250, "3"),
                                  N(T::乘法, 11, 100, 250, "4"), N(T::终点, 13, 200, 0, "0")};
         l.chaper.answer_ids = "1,4";
       }, "judged one way in single precision and the other in exact fractions (1,2,3,4), so rounding decides them"},
      {"linked nodes too close for their line to show", [](Level& l) { l.table.simple_detail[1].pos_x = -60; },
       "linked nodes 1 and 2 are 40 px apart rim to rim, less than 45"},
  };
  for (const auto& c : cases) {
    Level l = Valid();
    c.breaks(l);
    std::string problems = Problems(CheckLevel(l.chaper, l.table));
    EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << ":\n" << problems;
  }
}

// A set of the valid board: easy 1, medium 1, hard levels 1 to 100, then the other easy and medium
// levels that open the tier above them.
Chapers ValidSet() {
  Chapers set;
  auto add = [&](int type, int name) {
    Chaper c = Valid().chaper;
    c.type = type;
    c.name = name;
    c.detail_id = "valid";
    set.simple_chapter.push_back(c);
  };
  add(0, 1);
  add(1, 1);
  for (int k = 100; k >= 1; --k) add(2, k);  // any order
  for (int k = 2; k <= kLevelsToOpenNextTier; ++k) {
    add(0, k);
    add(1, k);
  }
  return set;
}

std::string SetProblems(const Chapers& chapters) {
  SetCheck c = CheckTables(chapters, [](const std::string& name) -> Result<Details> {
    if (name == "valid") return Valid().table;
    return Failure{"没有该文件,请检查配置表"};
  });
  std::string all;
  for (const auto& p : c.problems) all += p + "\n";
  for (const auto& l : c.levels)
    for (const auto& p : l.problems) all += p + "\n";
  return all;
}

TEST(Checker, TableSetRules) {
  EXPECT_EQ(SetProblems(ValidSet()), "");
  struct Case {
    const char* what;
    std::function<void(Chapers&)> breaks;
    const char* problem;
  };
  const Case cases[] = {
      {"gap in a tier", [](Chapers& s) { s.simple_chapter[0].name = 2; },
       "easy tier is not numbered 1 to 10 without gaps: missing 1"},
      {"number twice", [](Chapers& s) { s.simple_chapter.push_back(s.simple_chapter[1]); },
       "medium tier numbers more than one level as 1"},
      {"hard tier short",
       [](Chapers& s) { std::erase_if(s.simple_chapter, [](const Chaper& c) { return c.type == 2 && c.name == 1; }); },
       "hard tier is not exactly the names 1 to 100: missing 1"},
      {"hard tier beyond 100", [](Chapers& s) { s.simple_chapter[2].name = 101; },
       "hard tier is not exactly the names 1 to 100: missing 100"},
      {"hard tier beyond 100, the extra name", [](Chapers& s) { s.simple_chapter[2].name = 101; },
       "hard tier is not exactly the names 1 to 100: unexpected 101"},
      {"runs of missing names are ranges", [](Chapers& s) {
         for (int k = 2; k <= 6; ++k) s.simple_chapter[size_t(k)].name = 1;
       }, "missing 96-100\n"},
      {"empty tier", [](Chapers& s) { std::erase_if(s.simple_chapter, [](const Chaper& c) { return c.type == 0; }); },
       "easy tier has no levels"},
      {"too few levels to open the next tier", [](Chapers& s) {
         std::erase_if(s.simple_chapter, [](const Chaper& c) { return c.type == 1 && c.name > 1; });
       }, "medium tier cannot open the hard tier: it has 1 of the 10 levels that must be won"},
      {"unknown tier", [](Chapers& s) { s.simple_chapter[0].type = 5; }, "has tier 5, not 0, 1 or 2"},
      {"missing table", [](Chapers& s) { s.simple_chapter[1].detail_id = "gone"; },
       "table \"gone\": 没有该文件,请检查配置表"},
  };
  for (const auto& c : cases) {
    Chapers set = ValidSet();
    c.breaks(set);
    std::string problems = SetProblems(set);
    EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << ":\n" << problems;
  }
}

}  // namespace
}  // namespace levels
