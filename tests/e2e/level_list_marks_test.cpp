// The level list in the running game: the tier's progress above the list and the mark on the one
// level to play next, for a tier not begun, half played and played through.
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "game/board/player_data.h"
#include "game/flow/game_mgr.h"
#include "runtime/scene/text.h"
#include "test_game.h"

TEST(LevelList, ShowsTheTiersProgressAndMarksTheNextLevelOnly) {
  struct Case {
    std::vector<int32_t> passed;
    const char* progress;
    int next;  // 1-based button marked, 0 for none
  };
  const Case cases[] = {
      {{}, "0 / 12", 1},
      {{1, 2, 3}, "3 / 12", 4},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "12 / 12", 0},
  };
  SessionOptions options;
  options.assets = NUMPATH_SOURCE_DIR "/tests/data/game";
  TestGame game("level-marks", options);
  GameSession& session = game.session();
  ASSERT_TRUE(session.Start());
  session.runtime().Frame(1.0 / 60);
  GameMgr* mgr = session.ControllerObject().GetComponent<GameMgr>();
  ASSERT_NE(mgr, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    PlayerData::Instance().chaper_easy = c.passed;
    mgr->OnClickEasy();
    session.runtime().Frame(1.0 / 60);
    EXPECT_EQ(mgr->Choice_Level_info->Find("Progress")->GetComponent<Text>()->text(), c.progress);
    ASSERT_EQ(mgr->level_used_gos.size(), 12u);
    for (size_t i = 0; i < mgr->level_used_gos.size(); ++i)
      EXPECT_EQ(mgr->level_used_gos[i]->Find("IsNext")->activeSelf(), int(i) + 1 == c.next) << "button " << i + 1;
    mgr->CloseChaperLevel();
  }
  // The hard tier has no list and shows no progress line.
  PlayerData::Instance().chaper_medium = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  mgr->OnClickHard();
  EXPECT_FALSE(mgr->Choice_Level_info->Find("Progress")->activeSelf());
}
