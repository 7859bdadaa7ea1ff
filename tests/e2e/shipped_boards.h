// Every shipped board laid out in turn on the play screen as the game lays it out, for the tests
// that measure something on each of them (the node labels, the tips): a session on the shipped
// assets with a fresh data folder, the tier choice hidden and the board shown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game_session.h"
#include "game/flow/game_mgr.h"
#include "test_game.h"

// Lays out a level's board on the play screen as the game does, in one frame: its scale and
// offset, with no full-screen video before it.
inline void LoadShippedBoard(GameMgr& mgr, Runtime& rt, const Chaper& level) {
  mgr.scale = level.scale;
  mgr.offset_x = level.offset_x;
  mgr.offset_y = level.offset_y;
  mgr.level_id = 1;  // no full-screen ad before it
  mgr.StartRoutine("InitElements", mgr.InitElements(level.detail_id));
  rt.Frame(1.0 / 60);
  ASSERT_FALSE(mgr.element_gos_used.empty());
}

// Calls `each` with every level of the chapter table, its board loaded. `name` tells the data
// folders of concurrent tests apart.
inline void ForEachShippedBoard(const std::string& name, const std::function<void(GameSession&, GameMgr&, const Chaper&)>& each) {
  TestGame game(name);
  GameSession& session = game.session();
  ASSERT_TRUE(session.Start());
  Runtime& rt = session.runtime();
  rt.Frame(1.0 / 60);
  GameMgr* mgr = session.ControllerObject().GetComponent<GameMgr>();
  ASSERT_NE(mgr, nullptr);
  mgr->Choice_Hard_info->SetActive(false);
  mgr->Fight_Game_info->SetActive(true);
  const std::vector<Chaper> chapters = mgr->Chapters();  // board loading reads the table, not this
  for (const Chaper& level : chapters) {
    SCOPED_TRACE(level.detail_id);
    LoadShippedBoard(*mgr, rt, level);
    if (testing::Test::HasFatalFailure()) break;
    each(session, *mgr, level);
    if (testing::Test::HasFatalFailure()) break;
  }
}
