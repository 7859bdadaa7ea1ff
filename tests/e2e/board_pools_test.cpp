// Board loading remembers each pooled object's component from one load to the next; this checks
// that what it remembers never outlives what it describes when the pool lists are reordered from
// outside between loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/game_session.h"
#include "game/board/element.h"
#include "game/board/line.h"
#include "game/flow/game_mgr.h"
#include "runtime/core/debug.h"

namespace {

// The board as the scene shows it, read through each object's own components.
struct BoardView {
  std::vector<int32_t> ids;
  std::vector<Vector3> positions;
  std::vector<std::vector<size_t>> links;  // node numbers, in link order
  std::vector<std::pair<size_t, size_t>> lines;
  bool operator==(const BoardView&) const = default;
};

BoardView View(const GameMgr& mgr) {
  BoardView v;
  auto number = [&](const Element* e) {
    for (size_t i = 0; i < mgr.element_gos_used.size(); ++i)
      if (mgr.element_gos_used[i]->GetComponent<Element>() == e) return i + 1;
    return size_t(0);
  };
  for (SceneObject* node : mgr.element_gos_used) {
    const Element* e = node->GetComponent<Element>();
    EXPECT_TRUE(node->activeSelf());
    v.ids.push_back(e->GetDetail().id);
    v.positions.push_back(node->transform().localPosition);
    v.links.emplace_back();
    for (const Element* other : e->GetElements()) v.links.back().push_back(number(other));
  }
  for (SceneObject* line : mgr.line_gos_used) {
    const auto [from, to] = line->GetComponent<Line>()->Ends();
    EXPECT_TRUE(line->activeSelf());
    EXPECT_TRUE(from && to);
    if (from && to) v.lines.emplace_back(number(from), number(to));
  }
  return v;
}

TEST(RememberedParts, PoolListsReorderedFromOutsideStillLoadTheBoard) {
  Debug::SetEcho(false);
  SessionOptions options;
  options.assets = NUMPATH_SOURCE_DIR "/assets";
  options.data_dir = (std::filesystem::temp_directory_path() / ("numpath-pools-" + std::to_string(::getpid()))).string();
  GameSession session(options);
  ASSERT_TRUE(session.Start());
  session.runtime().Frame(1.0 / 60);
  GameMgr* mgr = session.ControllerObject().GetComponent<GameMgr>();
  ASSERT_NE(mgr, nullptr);
  auto load = [&](const char* table) {
    mgr->StartRoutine("InitElements", mgr->InitElements(table));
    session.runtime().Frame(1.0 / 60);
  };

  load("hard_096");
  const BoardView first = View(*mgr);
  ASSERT_GT(first.ids.size(), 2u);
  ASSERT_GT(first.lines.size(), 2u);
  for (size_t i = 0; i < first.ids.size(); ++i) EXPECT_EQ(first.ids[i], int32_t(i + 1));

  // A smaller board in between leaves pooled objects unused; then the lists are turned round.
  load("easy_01");
  std::reverse(mgr->element_gos_unuse.begin(), mgr->element_gos_unuse.end());
  std::reverse(mgr->line_gos_unuse.begin(), mgr->line_gos_unuse.end());
  load("hard_096");
  EXPECT_EQ(View(*mgr), first);
  // Every pooled object not on the board is back in the pool, hidden and without links.
  for (SceneObject* node : mgr->element_gos_unuse)
    if (std::find(mgr->element_gos_used.begin(), mgr->element_gos_used.end(), node) == mgr->element_gos_used.end()) {
      EXPECT_FALSE(node->activeSelf());
      EXPECT_TRUE(node->GetComponent<Element>()->GetElements().empty());
    }
  // Board loading works out the lines' container once; each line sits exactly where placing it
  // on its own, through its own parent chain, puts it.
  for (SceneObject* line : mgr->line_gos_used) {
    Line* l = line->GetComponent<Line>();
    const auto [from, to] = l->Ends();
    ASSERT_TRUE(from && to);
    const Vector3 loaded = line->transform().localPosition;
    l->Reset();
    l->SetLineShowPos(from->gameObject().transform(), to->gameObject().transform(), mgr->scale);
    EXPECT_EQ(line->transform().localPosition, loaded);
  }
  std::filesystem::remove_all(options.data_dir);
  Debug::SetEcho(true);
}

}  // namespace
