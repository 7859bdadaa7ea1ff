// A tip on every shipped board, its answer drawn as the player's path: wherever its animation
// takes it, it covers neither the start and end nodes nor a node or a step of the path; and it
// stays fully shown for at least two seconds.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/board/element.h"
#include "game/board/player_data.h"
#include "game/flow/game_mgr.h"
#include "game/model/number_list.h"
#include "game/ui/tips_mgr.h"
#include "runtime/scene/animator.h"
#include "shipped_boards.h"

namespace {
// The world box of a tip at its place, grown by everywhere its clip moves it.
WorldBox Swept(const SceneObject& tip) {
  WorldBox box = tip.transform().WorldBounds();
  const Animator* anim = tip.GetComponent<Animator>();
  float low = 0, high = 0;
  for (const Animator::Key& k : anim->keys) low = std::min(low, k.offset_y), high = std::max(high, k.offset_y);
  return {{box.min.x, box.min.y + low}, {box.max.x, box.max.y + high}};
}

// A point's distance from the segment a..b.
float FromSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 d{b.x - a.x, b.y - a.y};
  const float length2 = d.x * d.x + d.y * d.y;
  const float t = length2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2, 0.0f, 1.0f) : 0;
  return std::hypot(p.x - a.x - t * d.x, p.y - a.y - t * d.y);
}

Vector2 Centre(const WorldBox& b) { return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2}; }
}  // namespace

TEST(TipsOnBoards, ClearOfTheStartTheEndAndThePathAndShownTwoSeconds) {
  int boards = 0, moved = 0;
  double shown = 0;
  ForEachShippedBoard("tips-boards", [&](GameSession& session, GameMgr& mgr, const Chaper& level) {
    Runtime& rt = session.runtime();
    TipsMgr* tips = session.ControllerObject().Find("Tips")->GetComponent<TipsMgr>();
    ASSERT_NE(tips, nullptr);
    if (boards == 0) {
      // Fully shown, from its appearance on, for two seconds.
      tips->ShowErrorMes("此浏览器不能保存进度，本次进度不会保留");
      const Animator* anim = nullptr;
      for (const SceneObject* t : tips->tipPool())
        if (t->activeSelf() && t->GetComponent<Animator>()->normalizedTime() == 0) anim = t->GetComponent<Animator>();
      ASSERT_NE(anim, nullptr);
      for (int frame = 0; frame < 60 * 4; ++frame) {
        rt.Frame(1.0 / 60);
        if (anim->alpha() >= 0.99f) shown += 1.0 / 60;
      }
    }
    const std::vector<SceneObject*>& nodes = mgr.element_gos_used;
    NumberList::Prefix answer = NumberList::ReadAnswerIds(level.answer_ids, int32_t(nodes.size()));
    ASSERT_TRUE(answer.ok());
    std::vector<SceneObject*> path;
    for (int32_t n : answer.numbers) path.push_back(nodes[size_t(n - 1)]);
    PlayerData::Instance().SetNodes(path);
    ++boards;

    rt.Frame(3.0);  // the last tip has played out
    tips->ShowErrorMes("当前设备无网络连接，请检查网络");
    const SceneObject* tip = nullptr;
    for (const SceneObject* t : tips->tipPool())
      if (t->activeSelf() && t->GetComponent<Animator>()->normalizedTime() == 0) tip = t;
    ASSERT_NE(tip, nullptr);
    const WorldBox swept = Swept(*tip);
    if (tip->transform().localPosition.y != tips->tips_prefab->transform().localPosition.y) ++moved;
    // The nodes that must show: the start, the end and those of the path.
    for (const SceneObject* node : nodes) {
      const ElementType type = node->GetComponent<Element>()->GetDetail().type;
      const bool on_path = std::find(path.begin(), path.end(), node) != path.end();
      if (type == ElementType::起点 || type == ElementType::终点 || on_path) {
        EXPECT_FALSE(swept.Overlaps(node->transform().WorldBounds())) << "the tip covers node " << node->name();
      }
    }
    // Each step of the path: no point of the tip's box within half a node of it.
    for (size_t i = 1; i < path.size(); ++i) {
      const WorldBox a = path[i - 1]->transform().WorldBounds(), b = path[i]->transform().WorldBounds();
      const float half = (b.max.x - b.min.x) / 2;
      for (float x = swept.min.x; x <= swept.max.x; x += 4)
        for (float y = swept.min.y; y <= swept.max.y; y += 4)
          ASSERT_GE(FromSegment({x, y}, Centre(a), Centre(b)), half - 4) << "the tip covers step " << i << " of the path";
    }
  });
  EXPECT_GT(boards, 100);
  EXPECT_GE(shown, 2.0) << "seconds the tip is fully shown";
  std::printf("%d boards: the tip moved from its place on %d; a tip fully shown for %.2f s\n", boards, moved, shown);
}
