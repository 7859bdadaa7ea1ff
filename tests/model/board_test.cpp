// The puzzle model: boards built from the link lists, the path rules with the reason for every
// refusal, the judge, and what each node shows. Plain values in and out, so every rule is a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/board.h"

namespace {

using T = ElementType;
using puzzle::Board;
using puzzle::Change;
using puzzle::Path;
using puzzle::Refusal;

Detail Node(T type, int32_t count, std::string links) {
  Detail d;
  d.type = type;
  d.count = count;
  d.link_ids = std::move(links);
  return d;
}

// start 3 (1) – ×4 (2) – +2 (3) – end 14 (4), with a decoy −1 (5) off the start and a second
// start 9 (6) linked only to the decoy.
Board Diamond() {
  return Board::Build({Node(T::起点, 3, "2,5"), Node(T::乘法, 4, "3"), Node(T::加法, 2, "4"), Node(T::终点, 14, "0"),
                       Node(T::减法, 1, "4,6"), Node(T::起点, 9, "0")});
}

TEST(PuzzleBoard, LinksGoBothWaysWithOneLinePerPair) {
  struct Case {
    const char* name;
    std::vector<std::string> lists;
    std::vector<std::pair<int, int>> lines;
    std::vector<std::vector<int>> links;
  };
  const Case cases[] = {
      {"listed once", {"2", "0"}, {{0, 1}}, {{1}, {0}}},
      {"listed by both nodes", {"2", "1"}, {{0, 1}}, {{1}, {0}}},
      {"listed twice on one node", {"2,2", "0"}, {{0, 1}}, {{1}, {0}}},
      {"blanks around the numbers", {" 2 , 3", "0", "0"}, {{0, 1}, {0, 2}}, {{1, 2}, {0}, {0}}},
      {"numbers below 1 skipped", {"0,-4,2", "0"}, {{0, 1}}, {{1}, {0}}},
      {"drawn from the node that listed it first", {"0", "1,3", "0"}, {{1, 0}, {1, 2}}, {{1}, {0, 2}, {1}}},
      {"a node linked to itself", {"1", "0"}, {{0, 0}}, {{0}, {}}},
      {"neighbours in the order they were added", {"3", "3", "0"}, {{0, 2}, {1, 2}}, {{2}, {2}, {0, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<Detail> nodes;
    for (const std::string& list : c.lists) nodes.push_back(Node(T::加法, 1, list));
    Board board = Board::Build(nodes);
    EXPECT_FALSE(board.link_error) << c.name;
    EXPECT_EQ(board.lines, c.lines) << c.name;
    EXPECT_EQ(board.links, c.links) << c.name;
  }
}

TEST(PuzzleBoard, AMalformedListStopsAtItsBadPiece) {
  struct Case {
    std::vector<std::string> lists;
    int node;
    std::vector<std::pair<int, int>> lines;  // what stands
  };
  const Case cases[] = {
      {{"", "1"}, 0, {}},                     // an empty list
      {{"2,", "0", "0"}, 0, {{0, 1}}},        // a comma at the end: the link before it stands
      {{"3", "1,x,3", "0"}, 1, {{0, 2}, {1, 0}}},  // pieces before the bad one are linked
      {{"2", "4", "1"}, 1, {{0, 1}}},         // above the node count; node 3's list is never read
  };
  for (const Case& c : cases) {
    std::vector<Detail> nodes;
    for (const std::string& list : c.lists) nodes.push_back(Node(T::加法, 1, list));
    Board board = Board::Build(nodes);
    ASSERT_TRUE(board.link_error) << c.lists[size_t(c.node)];
    EXPECT_EQ(board.link_error->node, c.node);
    EXPECT_EQ(board.link_error->message.rfind("node " + std::to_string(c.node + 1) + ": ", 0), 0u)
        << board.link_error->message;
    EXPECT_EQ(board.lines, c.lines) << board.link_error->message;
  }
}

// Every node of `count` lists every other one, each pair once from the node with the lower number.
std::vector<Detail> CompleteGraph(int count) {
  std::vector<Detail> nodes;
  for (int i = 1; i <= count; ++i) {
    std::string list;
    for (int j = 1; j <= count; ++j)
      if (j != i) list += (list.empty() ? "" : ",") + std::to_string(j);
    nodes.push_back(Node(T::加法, 1, list));
  }
  return nodes;
}

TEST(PuzzleBoard, BuildingStopsAtTheLinkBeyondTheCeiling) {
  // 64 nodes make 2016 links, within the ceiling; 65 make 2080, and the 2049th is refused.
  const Board within = Board::Build(CompleteGraph(64));
  EXPECT_FALSE(within.link_error);
  EXPECT_EQ(within.lines.size(), 2016u);

  const Board beyond = Board::Build(CompleteGraph(65));
  ASSERT_TRUE(beyond.link_error);
  EXPECT_EQ(beyond.lines.size(), Board::kMaxLines);
  // Node 1 brings 64 new links, node 2 63 more, ... node 57 the 2049th.
  EXPECT_EQ(beyond.link_error->node, 56);
  EXPECT_EQ(beyond.link_error->message, "node 57: more than 2048 links on a board");
  // What came before stands, both ways.
  const auto [from, to] = beyond.lines.back();
  EXPECT_TRUE(beyond.Linked(from, to) && beyond.Linked(to, from));
  // Links listed again past the ceiling are no new links and stop nothing.
  std::vector<Detail> relisted = CompleteGraph(64);
  relisted.back().link_ids += ",1,2,3,1,2,3";
  EXPECT_FALSE(Board::Build(relisted).link_error);
}

TEST(PuzzleBoard, LinesAreFoundInEitherOrder) {
  Board board = Diamond();
  EXPECT_EQ(board.LineBetween(0, 1), 0);
  EXPECT_EQ(board.LineBetween(1, 0), 0);
  EXPECT_EQ(board.LineBetween(4, 5), board.LineBetween(5, 4));
  EXPECT_NE(board.LineBetween(4, 5), -1);
  EXPECT_EQ(board.LineBetween(0, 3), -1);
  EXPECT_FALSE(board.Linked(0, 3));
  EXPECT_FALSE(board.Linked(-1, 0));
  EXPECT_FALSE(board.Linked(0, 99));
}

// A touch on the path: what it changes, and why it is refused.
struct Touch {
  enum Kind { kEnter, kPress } kind;
  int node;
};

struct PathCase {
  const char* behaviour;
  std::vector<Touch> before;  // touches that build the path first
  Touch touch;
  std::vector<int> path;     // the path after the touch
  Refusal refusal;
  bool appended;
  std::vector<int> removed;
  bool notify;
};

Change Apply(Path& path, const Board& board, Touch t) {
  return t.kind == Touch::kEnter ? path.Enter(board, t.node) : path.Press(board, t.node);
}

TEST(PuzzlePath, EachTouchGrowsCutsOrIsRefusedWithItsReason) {
  const auto E = Touch::kEnter;
  const auto P = Touch::kPress;
  const PathCase cases[] = {
      {"entering an operation with no path", {}, {E, 1}, {}, Refusal::NotFromStart, false, {}, false},
      {"a press off the start with no path", {}, {P, 3}, {}, Refusal::NotFromStart, false, {}, false},
      {"a press on the start", {}, {P, 0}, {0}, Refusal::None, true, {}, true},
      {"entering the start", {}, {E, 0}, {0}, Refusal::None, true, {}, true},
      {"any start begins a path", {}, {E, 5}, {5}, Refusal::None, true, {}, true},
      {"sliding along a link", {{E, 0}}, {E, 1}, {0, 1}, Refusal::None, true, {}, true},
      {"a node not linked to the last", {{E, 0}, {E, 1}}, {E, 4}, {0, 1}, Refusal::NotLinked, false, {}, true},
      {"a press on a node not linked to the last", {{E, 0}}, {P, 2}, {0}, Refusal::NotLinked, false, {}, true},
      {"sliding back over the path", {{E, 0}, {E, 1}}, {E, 0}, {0, 1}, Refusal::AlreadyOnPath, false, {}, false},
      {"a press cuts back to the node", {{E, 0}, {E, 1}, {E, 2}, {E, 3}}, {P, 1}, {0, 1}, Refusal::None, false, {2, 3}, true},
      {"a press on the last node removes nothing", {{E, 0}, {E, 1}}, {P, 1}, {0, 1}, Refusal::None, false, {}, true},
      {"nothing follows an end node", {{E, 0}, {E, 4}, {E, 3}}, {E, 2}, {0, 4, 3}, Refusal::AfterEnd, false, {}, true},
      {"a second start joins only along a link", {{E, 0}, {E, 4}}, {E, 5}, {0, 4, 5}, Refusal::None, true, {}, true},
      {"a number that names no node", {{E, 0}}, {E, 6}, {0}, Refusal::NoSuchNode, false, {}, false},
      {"a negative number", {}, {P, -1}, {}, Refusal::NoSuchNode, false, {}, false},
  };
  const Board board = Diamond();
  for (const PathCase& c : cases) {
    Path path;
    for (Touch t : c.before) Apply(path, board, t);
    const Change change = Apply(path, board, c.touch);
    EXPECT_EQ(path.nodes(), c.path) << c.behaviour;
    EXPECT_EQ(change.refusal, c.refusal) << c.behaviour;
    EXPECT_EQ(change.appended, c.appended) << c.behaviour;
    EXPECT_EQ(change.removed, c.removed) << c.behaviour;
    EXPECT_EQ(change.notify, c.notify) << c.behaviour;
  }
}

TEST(PuzzlePath, OnlyAPathOfTwoOrMoreNodesEndingAtAnEndIsJudged) {
  const Board board = Board::Build({Node(T::起点, 5, "2,3"), Node(T::终点, 5, "0"), Node(T::加法, 1, "2")});
  struct Case { std::vector<int> enters; bool judgeable; };
  const Case cases[] = {{{}, false}, {{0}, false}, {{0, 2}, false}, {{0, 1}, true}, {{0, 2, 1}, true}};
  for (const Case& c : cases) {
    Path path;
    for (int n : c.enters) path.Enter(board, n);
    EXPECT_EQ(path.Judgeable(board), c.judgeable) << c.enters.size();
  }
  Path path;
  path.Enter(board, 0);
  path.Clear();
  EXPECT_TRUE(path.empty());
}

// Going back one node leaves the path a press on the node before it leaves, even after an end
// node, and an empty path empty.
TEST(PuzzlePath, DroppingTheLastNodeIsAPressOnTheOneBefore) {
  const Board board = Diamond();
  const std::vector<std::vector<int>> walks = {{0}, {0, 1}, {0, 1, 2}, {0, 4, 3}, {0, 4, 5}};
  for (const auto& walk : walks) {
    Path dropped, pressed;
    for (int n : walk) {
      dropped.Enter(board, n);
      pressed.Enter(board, n);
    }
    dropped.DropLast();
    if (walk.size() > 1) pressed.Press(board, walk[walk.size() - 2]);
    else pressed.Clear();
    EXPECT_EQ(dropped.nodes(), pressed.nodes()) << walk.size();
    EXPECT_EQ(dropped.nodes(), std::vector<int>(walk.begin(), walk.end() - 1)) << walk.size();
  }
  Path empty;
  empty.DropLast();
  EXPECT_TRUE(empty.empty());
}

TEST(PuzzlePath, TheSharedAppendChecksOnlyTheLinkAndTheEnd) {
  const Board board = Diamond();
  Path path;
  EXPECT_TRUE(path.Append(board, 2).appended);   // an empty path takes any node
  EXPECT_TRUE(path.Append(board, 3).appended);   // +2 links to the end
  EXPECT_EQ(path.Append(board, 2).refusal, Refusal::AfterEnd);
  Path loop;
  loop.Append(board, 0);
  loop.Append(board, 1);
  EXPECT_EQ(loop.Append(board, 0).appended, true);  // no check for a node already there
  EXPECT_EQ(loop.nodes(), (std::vector<int>{0, 1, 0}));
}

TEST(PuzzleJudge, TheValueIsWorkedNodeByNodeInSinglePrecision) {
  struct Case {
    const char* what;
    std::vector<Detail> nodes;  // the path, in order, linked in a chain
    bool wins;
  };
  auto chain = [](std::vector<Detail> nodes) {
    for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].link_ids = std::to_string(i + 2);
    nodes.back().link_ids = "0";
    return nodes;
  };
  const Case cases[] = {
      {"3 x4 +2 = 14", chain({Node(T::起点, 3, ""), Node(T::乘法, 4, ""), Node(T::加法, 2, ""), Node(T::终点, 14, "")}), true},
      {"1 ÷3 x3 = 1 comes back exactly", chain({Node(T::起点, 1, ""), Node(T::除法, 3, ""), Node(T::乘法, 3, ""), Node(T::终点, 1, "")}), true},
      {"13 ÷11 x11 = 13 does not", chain({Node(T::起点, 13, ""), Node(T::除法, 11, ""), Node(T::乘法, 11, ""), Node(T::终点, 13, "")}), false},
      {"7 ÷2 x2 = 7 passes a fraction", chain({Node(T::起点, 7, ""), Node(T::除法, 2, ""), Node(T::乘法, 2, ""), Node(T::终点, 7, "")}), true},
      {"division by 0 never wins", chain({Node(T::起点, 0, ""), Node(T::除法, 0, ""), Node(T::终点, 0, "")}), false},
      {"a start in the middle adds", chain({Node(T::起点, 2, ""), Node(T::起点, 3, ""), Node(T::终点, 5, "")}), true},
      {"start and end alike", chain({Node(T::起点, 4, ""), Node(T::终点, 4, "")}), true},
      {"a wrong value loses", chain({Node(T::起点, 3, ""), Node(T::减法, -2, ""), Node(T::终点, 1, "")}), false},
  };
  for (const Case& c : cases) {
    const Board board = Board::Build(c.nodes);
    std::vector<int> path;
    for (int i = 0; i < board.size(); ++i) path.push_back(i);
    EXPECT_EQ(puzzle::Wins(board, path), c.wins) << c.what << ": " << puzzle::Value(board, path);
  }
  const Board board = Diamond();
  EXPECT_EQ(puzzle::Value(board, std::vector<int>{0, 1}), 12.0f);  // a running value part way
  EXPECT_FALSE(puzzle::Wins(board, std::vector<int>{0, 1, 2}));    // short of the end node
  EXPECT_FALSE(puzzle::Wins(board, std::vector<int>{0, 7}));       // a number that names no node
}

TEST(PuzzleLooks, SignNumberTitleAndIconByKind) {
  struct Case {
    int type;
    int32_t count;
    std::optional<std::string> label, title;
    std::string icon;
  };
  const Case cases[] = {
      {0, 3, "3", "起点", "1000"},       {1, 2, "+2", std::nullopt, "1001"},
      {2, 5, "-5", std::nullopt, "1002"}, {2, -5, "--5", std::nullopt, "1002"},  // its own minus too
      {3, 4, "x4", std::nullopt, "1003"}, {4, 2, "÷2", std::nullopt, "1004"},
      {5, -216, "=-216", "终点", "1000"}, {6, 9, std::nullopt, std::nullopt, ""},
      {-1, 9, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const puzzle::Look look = puzzle::LookOf(Node(static_cast<T>(c.type), c.count, "0"));
    EXPECT_EQ(look.count, c.label) << c.type;
    EXPECT_EQ(look.title, c.title) << c.type;
    EXPECT_EQ(look.icon, c.icon) << c.type;
  }
}

}  // namespace
