// Board layouts of every family keep the checker's layout rules (inside the board area, clear
// gaps, linked nodes far enough apart, no line through a node or across another) at every size
// the generator asks for, whatever the random source gives.
#include <gtest/gtest.h>

#include "game/puzzles/checker.h"
#include "game/puzzles/layout.h"

namespace levels {
namespace {

std::vector<std::string> Problems(const Layout& layout) {
  Chaper level;
  level.scale = layout.scale;
  std::vector<Detail> nodes(layout.positions.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    nodes[i].type = ElementType::加法;
    nodes[i].pos_x = int32_t(layout.positions[i].x);
    nodes[i].pos_y = int32_t(layout.positions[i].y);
    nodes[i].link_ids = "0";
  }
  for (auto [a, b] : layout.links) {
    std::string& list = nodes[size_t(a)].link_ids;
    list = (list == "0" ? "" : list + ",") + std::to_string(b + 1);
  }
  return LayoutProblems(level, puzzle::Board::Build(nodes));
}

TEST(Layout, EveryFamilyKeepsTheLayoutRules) {
  for (Family family : kFamilies)
    for (int nodes : {3, 5, 7, 10, 13, family == Family::Ring ? kMostRingNodes : 17}) {
      Rng rng(uint64_t(nodes) * 97 + uint64_t(family));
      int made = 0;
      for (int attempt = 0; attempt < 60; ++attempt) {
        std::optional<Layout> layout = MakeLayout(family, nodes, rng);
        if (!layout) continue;
        ++made;
        ASSERT_EQ(int(layout->positions.size()), nodes) << FamilyName(family);
        ASSERT_NE(layout->start, layout->end) << FamilyName(family) << " " << nodes;
        const auto problems = Problems(*layout);
        EXPECT_TRUE(problems.empty()) << FamilyName(family) << " " << nodes << ": " << problems.front();
      }
      // The narrow-node family needs at least six nodes; every other size and family comes out.
      if (family != Family::Bottlenecks || nodes >= 7) {
        EXPECT_GT(made, 0) << FamilyName(family) << " " << nodes;
      }
    }
}

TEST(Layout, ARingTakesTheShortCutsAskedForWhereTheyFit) {
  // None cross another, so a ring of n nodes takes at most n - 3; asking for more gives that many
  // at most, asking for few gives them.
  for (int asked : {1, 3, 6, 20}) {
    Rng rng{uint64_t(asked)};
    int made = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
      std::optional<Layout> ring = MakeLayout(Family::Ring, 12, rng, {asked, asked});
      if (!ring) continue;
      ++made;
      const int chords = int(ring->links.size()) - 12;  // the links beyond the twelve round the rim
      EXPECT_LE(chords, std::min(asked, 9)) << asked;
      EXPECT_GE(chords, 1) << asked;
      if (asked <= 3) {
        EXPECT_EQ(chords, asked);
      }
      EXPECT_TRUE(Problems(*ring).empty()) << asked << ": " << Problems(*ring).front();
    }
    EXPECT_GT(made, 0) << asked;
  }
}

}  // namespace
}  // namespace levels
