// The challenge's clock, its seconds and their unit, sits clear of every shipped board: no node,
// with the widest mark drawn around it (the answer's ring), reaches into the clock's rectangles;
// and it reads at 4.5 : 1 or better against every pixel drawn under it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_session.h"
#include "backend/headless/software_fonts.h"
#include "backend/headless/software_renderer.h"
#include "game/board/player_data.h"
#include "game/flow/game_mgr.h"
#include "game/model/tiers.h"
#include "runtime/input/pointer_input.h"
#include "runtime/scene/draw_list.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"
#include "sdk/ad_platform.h"
#include "shipped_boards.h"
#include "test_game.h"

TEST(ChallengeClock, IsClearOfEveryShippedBoardAndReads) {
  TestGame game("clock");
  GameSession& session = game.session();
  ASSERT_TRUE(session.Start());
  Runtime& rt = session.runtime();
  rt.Frame(1.0 / 60);
  InstallSoftwareTextLayouter(&rt.root());
  GameMgr* mgr = session.ControllerObject().GetComponent<GameMgr>();
  ASSERT_NE(mgr, nullptr);
  // No ad load is answered: a full-screen video before a level named 6, 11, ... would cover the clock.
  AdPlatform::Instance().SetFillMode(AdFillMode::Silent);
  PlayerData::Instance().chaper_medium = std::vector<int32_t>(size_t(kLevelsToOpenNextTier), 1);
  mgr->OnClickHard();
  mgr->InitHardChaperData();
  rt.Frame(1.0 / 60);

  SceneObject* clock = mgr->Fight_info->Find("Time");
  SceneObject* unit = clock->Find("Unit");
  ASSERT_TRUE(clock->activeInHierarchy());
  ASSERT_NE(unit, nullptr) << "the seconds have their unit beside them";
  const std::vector<WorldBox> clock_boxes = {clock->transform().WorldBounds(), unit->transform().WorldBounds()};

  int boards = 0;
  float closest = 1e9f;  // the smallest gap between a node's mark and the clock
  const std::vector<Chaper> chapters = mgr->Chapters();
  for (const Chaper& level : chapters) {
    SCOPED_TRACE(level.detail_id);
    LoadShippedBoard(*mgr, rt, level);
    if (HasFatalFailure()) return;
    for (SceneObject* node : mgr->element_gos_used) {
      const WorldBox mark = node->Find("Answer")->transform().WorldBounds();
      for (const WorldBox& box : clock_boxes) {
        ASSERT_FALSE(mark.Overlaps(box)) << "node at " << node->transform().position().x << "," << node->transform().position().y;
        const float gap = std::max({box.min.x - mark.max.x, mark.min.x - box.max.x, box.min.y - mark.max.y, mark.min.y - box.max.y});
        closest = std::min(closest, gap);
      }
    }
    ++boards;
  }

  // What is drawn under the clock's texts, with the texts themselves see-through.
  Text* texts[] = {clock->GetComponent<Text>(), unit->GetComponent<Text>()};
  for (Text* t : texts) t->color.a = 0;
  DrawList list;
  list.Build(rt.root());
  const Vector2 size = rt.referenceSize();
  SoftwareRenderer renderer(int(size.x), int(size.y), size);
  renderer.Clear({0, 0, 0, 1});
  renderer.Draw(list, &SoftwareFonts::Shared());
  const std::vector<uint8_t>& rgba = renderer.pixels();
  float lowest = 100;
  for (Text* t : texts) {
    t->color.a = 1;
    const WorldBox box = t->gameObject().transform().WorldBounds();
    const Vector2 lo = WorldToScreen({box.min.x, box.max.y, 0}, size), hi = WorldToScreen({box.max.x, box.min.y, 0}, size);
    for (int y = int(lo.y); y < int(hi.y); ++y)
      for (int x = int(lo.x); x < int(hi.x); ++x) {
        const uint8_t* p = &rgba[(size_t(y) * size_t(renderer.width()) + size_t(x)) * 4];
        lowest = std::min(lowest, Color::ContrastRatio(t->color, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}));
      }
  }
  EXPECT_GE(lowest, 4.5f) << "the clock against what is under it";
  std::printf("%d boards: the nearest node mark %.0f from the clock; the clock reads at %.2f : 1 at the least\n", boards, closest, lowest);
  EXPECT_GT(boards, 100);
}
