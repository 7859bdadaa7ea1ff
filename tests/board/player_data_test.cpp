// Path building: a path starts at a start node, grows only along links, is cut back by a press
// on one of its nodes, ends for good at an end node; markers, connection sounds, log lines, the
// path-change callback and the nodes' pop and shake follow each request.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "game/board/player_data.h"
#include "node_fixture.h"
#include "runtime/core/debug.h"
#include "runtime/core/session.h"
#include "runtime/resources/resources.h"
#include "runtime/loop/runtime.h"

using test_board::MakeDetail;
using test_board::MakeNode;
using test_board::MarkerShown;

namespace {

// S (start) - A (+) - B (x) - C (-); A - E (end) - X (÷); U (+) linked to nothing.
// Each board is a fresh game: a session of its own (a fresh player record) under a fresh
// scene, its connection sound counted.
class Board {
public:
  Board() {
    Debug::SetEcho(false);
    Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
    PlayerData::Instance().SetOnLine([this] { ++sounds; });
    // Each node with its kind and its link list (node numbers in this order).
    const struct {
      char name;
      ElementType type;
      const char* links;
    } kinds[] = {{'S', ElementType::起点, "2"}, {'A', ElementType::加法, "3,5"}, {'B', ElementType::乘法, "4"},
                 {'C', ElementType::减法, "0"}, {'E', ElementType::终点, "6"},   {'X', ElementType::除法, "0"},
                 {'U', ElementType::加法, "0"}};
    std::vector<Element*> board;
    for (auto [name, type, links] : kinds) {
      Element& e = MakeNode(rt.root(), std::string(1, name));
      Detail d = MakeDetail(type, 2);
      d.link_ids = links;
      e.InitMes(d, 100, 0, 0);
      nodes[name] = &e;
      board.push_back(&e);
    }
    test_board::PlayOn(board);
    pool = board;
    PlayerData loaded;
    PlayerData::Instance().InitPlayerData(loaded, [this] {
      ++callbacks;
      path_at_callback = Path();
    });
  }
  Element& N(char name) { return *nodes.at(name); }

  // Steps written as "cS" (a press on S) and "eA" (the pointer enters A), separated by blanks.
  void Do(const std::string& steps) {
    std::istringstream in(steps);
    std::string step;
    while (in >> step) {
      SceneObject* go = &N(step[1]).gameObject();
      if (step[0] == 'c') PlayerData::Instance().AddNodeElementsWithClick(go);
      else PlayerData::Instance().AddNodeElementsWithTouck(go);
    }
  }

  std::string Path() const {
    std::string out;
    for (SceneObject* go : PlayerData::Instance().Nodes()) out += go ? go->name() : "?";
    return out;
  }
  std::string Marks() {
    std::string out;
    for (auto& [name, e] : nodes)
      if (MarkerShown(*e)) out += name;
    return out;
  }
  void HideMarks() {
    for (auto& [name, e] : nodes) e->IsUnsed();
  }
  // The nodes whose clip of this name plays (alphabetical).
  std::string Playing(const char* clip) {
    std::string out;
    for (auto& [name, e] : nodes)
      if (test_board::Playing(*e, clip)) out += name;
    return out;
  }
  void RestClips() {
    for (auto& [name, e] : nodes) test_board::RestClips(*e);
  }

  Session session;
  Runtime rt;
  std::map<char, Element*> nodes;
  std::vector<Element*> pool;  // the nodes in board order
  int callbacks = 0;
  int sounds = 0;
  std::string path_at_callback;
};

class PathBuilding : public ::testing::Test, public Board {};

TEST(PathRules, Requests) {
  struct Case {
    const char* what;
    const char* before;  // steps that build the path first
    bool hide_marks;     // hide every marker before the request, to see which come back
    const char* request;
    const char* path;    // the path after the request
    int callbacks;       // calls of the path-change callback by the request
    int sounds;          // connection sounds started by the request
    const char* marks;   // nodes whose marker is shown afterwards (alphabetical)
    const char* pops;    // nodes that pop (joined), then nodes that shake (refused by the rules)
    const char* shakes;
  };
  const Case cases[] = {
      {"enter a non-start node on an empty path", "", false, "eA", "", 0, 0, "", "", "A"},
      {"press a non-start node on an empty path", "", false, "cB", "", 0, 0, "", "", "B"},
      {"press the start node", "", false, "cS", "S", 1, 1, "S", "S", ""},
      {"enter the start node", "", false, "eS", "S", 1, 1, "S", "S", ""},
      {"enter a linked node", "cS", false, "eA", "SA", 1, 1, "AS", "A", ""},
      {"press a linked node", "cS", false, "cA", "SA", 1, 1, "AS", "A", ""},
      {"enter a node not linked to the last", "cS eA", true, "eC", "SA", 1, 0, "AS", "", "C"},
      {"press a node not linked to the last", "cS eA", true, "cU", "SA", 1, 0, "AS", "", "U"},
      {"press a middle path node cuts after it", "cS eA eB eC", false, "cA", "SA", 1, 0, "AS", "", ""},
      {"press the start node cuts to it", "cS eA eB", false, "cS", "S", 1, 0, "S", "", ""},
      {"press the last path node removes nothing", "cS eA", false, "cA", "SA", 1, 0, "AS", "", ""},
      {"enter a path node", "cS eA", false, "eS", "SA", 0, 0, "AS", "", ""},
      {"enter the last path node", "cS eA", false, "eA", "SA", 0, 0, "AS", "", ""},
      {"nothing follows the end node (enter)", "cS eA eE", false, "eX", "SAE", 1, 0, "AES", "", "X"},
      {"nothing follows the end node (press)", "cS eA eE", false, "cX", "SAE", 1, 0, "AES", "", "X"},
      {"a cut reopens a path past the end node", "cS eA eE", false, "cA", "SA", 1, 0, "AS", "", ""},
      {"enter then press the same node", "cS", false, "eA cA", "SA", 2, 1, "AS", "A", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    b.Do(c.before);
    if (c.hide_marks) b.HideMarks();
    b.callbacks = 0;
    b.sounds = 0;
    b.RestClips();
    b.Do(c.request);
    EXPECT_EQ(b.Path(), c.path);
    EXPECT_EQ(b.callbacks, c.callbacks);
    if (c.callbacks > 0) {
      EXPECT_EQ(b.path_at_callback, c.path);  // called after the change
    }
    EXPECT_EQ(b.sounds, c.sounds);
    EXPECT_EQ(b.Marks(), c.marks);
    EXPECT_EQ(b.Playing("Pop"), c.pops);
    EXPECT_EQ(b.Playing("Shake"), c.shakes);
  }
}

TEST_F(PathBuilding, RefusalsGoToTheLogOnly) {
  LogCapture log;
  Do("eA");
  Do("cB");
  Do("cS eA eS");
  auto lines = log.Take();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(lines[0].text, "请从起点开始");
  EXPECT_EQ(lines[1].level, LogLevel::Error);
  EXPECT_EQ(lines[1].text, "请从起点开始");
  EXPECT_EQ(lines[2].level, LogLevel::Info);
  EXPECT_EQ(lines[2].text, "已经有该节点了");
  // A node that is not linked is simply not appended: no line at all.
  Do("eC cU");
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(PathBuilding, APathKeptAcrossABoardLoadStillFindsThePooledObjectsItRunsThrough) {
  Do("cS eA eB eC");
  // The next board is smaller and shown on the same pool: its nodes 1 and 2 are S and A, and the
  // path, left as it is, runs on past them through the pool's objects.
  Detail start = MakeDetail(ElementType::起点, 1), plus = MakeDetail(ElementType::加法, 1);
  start.link_ids = "2";
  plus.link_ids = "0";
  PlayerData::Instance().SetBoard(puzzle::Board::Build({start, plus}), pool, {});
  EXPECT_EQ(Path(), "SABC");
  // A press on A cuts the path back there: B and C lose their markers, though off the board.
  Do("cA");
  EXPECT_EQ(Path(), "SA");
  EXPECT_EQ(Marks(), "AS");
  // B is no node of this board: its touch is refused.
  Do("cB");
  EXPECT_EQ(Path(), "SA");
}

TEST_F(PathBuilding, AddNodeAppendsWithoutKindOrDuplicateChecksAndNoCallback) {
  // The two callers check kind and duplicates; AddNode on its own starts a path anywhere.
  PlayerData::Instance().AddNode(&N('B').gameObject());
  PlayerData::Instance().AddNode(&N('A').gameObject());
  PlayerData::Instance().AddNode(&N('B').gameObject());
  EXPECT_EQ(Path(), "BAB");
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Marks(), "AB");
}

TEST_F(PathBuilding, LoadingProgressEmptiesThePathAndReplacesTheCallback) {
  Do("cS eA");
  PlayerData loaded;
  loaded.chaper_easy = {1, 2};
  loaded.max_chaper_hard_count = 4;
  int replaced = 0;
  PlayerData::Instance().InitPlayerData(loaded, [&] { ++replaced; });
  EXPECT_TRUE(PlayerData::Instance().Nodes().empty());
  EXPECT_EQ(PlayerData::Instance().chaper_easy, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(PlayerData::Instance().max_chaper_hard_count, 4);
  callbacks = 0;
  Do("cS");
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(callbacks, 0);
}

TEST(PathBuildingWithoutCallback, ARecordNeverLoadedDoesNotCrash) {
  Debug::SetEcho(false);
  Runtime rt;
  Element& s = MakeNode(rt.root(), "S");
  s.InitMes(MakeDetail(ElementType::起点, 1), 100, 0, 0);
  test_board::PlayOn({&s});
  LogCapture log;
  // No callback registered and no sound wired: the path still grows.
  PlayerData::Instance().AddNodeElementsWithClick(&s.gameObject());
  EXPECT_EQ(PlayerData::Instance().Nodes().size(), 1u);
  // An object that is not a node is refused with a line.
  SceneObject& other = rt.root().AddChild("other");
  PlayerData::Instance().AddNodeElementsWithTouck(&other);
  PlayerData::Instance().AddNodeElementsWithClick(nullptr);
  // A node object that is not on the board in play is not a node either.
  Element& stray = MakeNode(rt.root(), "stray");
  stray.InitMes(MakeDetail(ElementType::加法, 1), 100, 0, 0);
  PlayerData::Instance().AddNodeElementsWithTouck(&stray.gameObject());
  EXPECT_EQ(PlayerData::Instance().Nodes().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "AddNodeElementsWithTouck: the object is not a board node"));
}

}  // namespace
