// The shipped set played by kinds of player the grader does not know: the generator is steered by
// the strategies of strategies.h alone, so a set that only suits them would show it here. Each of
// these players must find the hard tier harder band by band, and by their own consensus the
// bands must keep together and apart as the grader's rules ask of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/board/reade_data.h"
#include "game/model/operations.h"
#include "game/puzzles/checker.h"
#include "game/puzzles/consensus.h"
#include "game/puzzles/search_tree.h"
#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"

namespace levels {
namespace {

using Entry = SearchTree::Entry;

// Partial paths visited by a depth-first player taking the ways on in the order `before` gives.
double DepthFirst(const SearchTree& tree, const std::function<bool(const Entry&, const Entry&)>& before) {
  double visited = 0;
  std::function<bool(int)> visit = [&](int at) {
    ++visited;
    if (at == tree.win) return true;
    std::vector<int> ways = tree.entries[size_t(at)].children;
    std::stable_sort(ways.begin(), ways.end(), [&](int a, int b) { return before(tree.entries[size_t(a)], tree.entries[size_t(b)]); });
    for (int w : ways)
      if (visit(w)) return true;
    return false;
  };
  for (int r : tree.roots)
    if (visit(r)) break;
  return visited;
}

// How a player ranks an operation it likes: lower first.
int Liking(const Detail& node, const std::vector<ElementType>& order) {
  return int(std::find(order.begin(), order.end(), node.type) - order.begin());
}

// The operations that scale the value (multiplication, division), or those that do not, first;
// each group in the table's order.
std::vector<ElementType> ScalingFirst(bool scaling) {
  std::vector<ElementType> order;
  for (bool group : {scaling, !scaling})
    for (const puzzle::Operation& op : puzzle::Operations())
      if (op.role == puzzle::Role::Operation && op.scales == group) order.push_back(op.type);
  return order;
}

struct Unseen {
  const char* name;
  std::function<double(const puzzle::Board&, const SearchTree& forward, const SearchTree& backward)> effort;
};

const std::vector<Unseen>& Players() {
  static const std::vector<Unseen> players = {
      // The ways on in the order the level's table lists them: no plan at all.
      {"table order",
       [](const puzzle::Board&, const SearchTree& f, const SearchTree&) {
         return DepthFirst(f, [](const Entry& a, const Entry& b) { return a.node < b.node; });
       }},
      // Every way one step longer before any two steps longer.
      {"breadth first",
       [](const puzzle::Board&, const SearchTree& f, const SearchTree&) {
         std::vector<int> depth(f.entries.size(), 0);
         for (size_t k = 0; k < f.entries.size(); ++k)
           for (int c : f.entries[k].children) depth[size_t(c)] = depth[k] + 1;
         const int at = depth[size_t(f.win)];
         double before = 0, level = 0;
         for (int d : depth) {
           before += d < at;
           level += d == at;
         }
         return before + (level + 1) / 2;
       }},
      // Backward from the target, each way in random order.
      {"backward at random",
       [](const puzzle::Board&, const SearchTree&, const SearchTree& b) {
         double expected = 0;
         std::vector<int> ways = b.roots;
         for (int at = -1;;) {
           int next = -1;
           for (int w : ways) {
             if (b.entries[size_t(w)].on_answer) next = w;
             else expected += b.entries[size_t(w)].size / 2;
           }
           if (next < 0) break;
           expected += 1;
           at = next;
           if (at == b.win) break;
           ways = b.entries[size_t(at)].children;
         }
         return expected;
       }},
      // Big moves first: multiplication, division, then the rest.
      {"big steps",
       [](const puzzle::Board& board, const SearchTree& f, const SearchTree&) {
         const std::vector<ElementType> order = ScalingFirst(true);
         return DepthFirst(f, [&](const Entry& a, const Entry& b) {
           return Liking(board.nodes[size_t(a.node)], order) < Liking(board.nodes[size_t(b.node)], order);
         });
       }},
      // Easy sums first: addition, subtraction, then the rest.
      {"easy sums",
       [](const puzzle::Board& board, const SearchTree& f, const SearchTree&) {
         const std::vector<ElementType> order = ScalingFirst(false);
         return DepthFirst(f, [&](const Entry& a, const Entry& b) {
           return Liking(board.nodes[size_t(a.node)], order) < Liking(board.nodes[size_t(b.node)], order);
         });
       }},
      // Small numbers first: the way on whose value is nearest zero.
      {"small values",
       [](const puzzle::Board&, const SearchTree& f, const SearchTree&) {
         return DepthFirst(f, [](const Entry& a, const Entry& b) { return a.value.Magnitude() < b.value.Magnitude(); });
       }},
  };
  return players;
}

// The hard tier as these players find it: each one's effort on each level, band by band.
struct Tier {
  std::vector<std::vector<std::vector<double>>> efforts;  // [player][band][level]
};

Tier PlayHardTier() {
  Debug::SetEcho(false);
  Resources::SetRoot(std::filesystem::path(NUMPATH_SOURCE_DIR) / "assets");
  Tier tier;
  tier.efforts.assign(Players().size(), std::vector<std::vector<double>>(kBands));
  const auto chapters = ReadeData::ReadeJson<Chapers>("simple_chapter");
  if (!chapters) return tier;
  for (const Chaper& level : chapters->simple_chapter) {
    if (!IsChallenge(level.type) || level.name < 1 || level.name > kHardLevels) continue;
    const auto table = ReadeData::ReadeJson<Details>(level.detail_id);
    if (!table) continue;
    const puzzle::Board board = puzzle::Board::Build(table->simple_detail);
    const SearchTree forward = SearchTree::Grow(board, SearchTree::Direction::Forward, 1'000'000);
    const SearchTree backward = SearchTree::Grow(board, SearchTree::Direction::Backward, 1'000'000);
    if (forward.win < 0 || backward.win < 0) continue;
    for (size_t p = 0; p < Players().size(); ++p)
      tier.efforts[p][size_t((level.name - 1) / kBandWidth)].push_back(Players()[p].effort(board, forward, backward));
  }
  return tier;
}

TEST(UnseenPlayers, FindTheHardTierHarderBandByBand) {
  const Tier tier = PlayHardTier();
  for (size_t p = 0; p < Players().size(); ++p) {
    std::string medians;
    for (const auto& band : tier.efforts[p]) {
      ASSERT_EQ(band.size(), size_t(kBandWidth)) << Players()[p].name;
      medians += " " + std::to_string(Median(band));
    }
    for (size_t b = 1; b < kBands; ++b)
      EXPECT_GT(Median(tier.efforts[p][b]), Median(tier.efforts[p][b - 1])) << Players()[p].name << ":" << medians;
  }
}

TEST(UnseenPlayers, AgreeThatTheBandsStayApartAndTogether) {
  // Their own consensus, made as the grader makes its own: each player's effort over its median
  // on the hard tier, the median across players.
  const Tier tier = PlayHardTier();
  std::vector<double> medians;
  for (const auto& player : tier.efforts) {
    std::vector<double> all;
    for (const auto& band : player) all.insert(all.end(), band.begin(), band.end());
    medians.push_back(Median(all));
  }
  std::vector<std::vector<double>> consensus(kBands);
  for (size_t b = 0; b < kBands; ++b)
    for (size_t i = 0; i < tier.efforts[0][b].size(); ++i) {
      std::vector<double> relative;
      for (size_t p = 0; p < tier.efforts.size(); ++p) relative.push_back(tier.efforts[p][b][i] / medians[p]);
      consensus[b].push_back(Median(relative));
    }
  int far = 0;
  for (size_t b = 0; b < kBands; ++b) {
    const double middle = Median(consensus[b]);
    for (double c : consensus[b]) far += c > 2 * middle || 2 * c < middle;
    if (b + 1 == kBands) continue;
    double wrong = 0;
    for (double x : consensus[b])
      for (double y : consensus[b + 1]) wrong += x > y;
    EXPECT_LE(wrong / double(consensus[b].size() * consensus[b + 1].size()), 0.20) << "bands " << b + 1 << " and " << b + 2;
  }
  // A stranger may find a level or two far from its band's middle, not many.
  EXPECT_LE(far, 5);
}

}  // namespace
}  // namespace levels
