// Every shipped board drawn as the game lays it out, every node ringed as if on the path, and its
// labels measured in the picture: each node's sign and number, and the title of a start or end
// node, lies inside the node's circle (so clear of every line and of the path ring) and reads at
// 4.5 : 1 or better against every pixel it is drawn on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "backend/desktop/png.h"
#include "backend/headless/software_fonts.h"
#include "drawn_picture.h"
#include "game/board/element.h"
#include "game/board/player_data.h"
#include "game/flow/game_mgr.h"
#include "runtime/resources/sprite.h"
#include "runtime/scene/draw_list.h"
#include "runtime/scene/text.h"
#include "shipped_boards.h"

namespace fs = std::filesystem;

namespace {
// The labels of one kind ("Count" or "Name") on every node of the board, made see-through (or
// given back their opacity).
void SetLabelsShown(const std::vector<SceneObject*>& nodes, const char* part, bool shown) {
  for (SceneObject* node : nodes)
    if (Text* t = node->Find(part)->GetComponent<Text>()) t->color.a = shown ? 1.0f : 0.0f;
}
}  // namespace

TEST(NodeLabels, FitTheirCirclesAndReadOnEveryShippedBoard) {
  float worst = 100, tightest_fit = 100;
  int boards = 0, titles = 0;
  ForEachShippedBoard("labels", [&](GameSession& session, GameMgr& mgr, const Chaper& level) {
    Runtime& rt = session.runtime();
    InstallSoftwareTextLayouter(&rt.root());
    const Vector2 size = rt.referenceSize();
    const std::vector<SceneObject*>& nodes = mgr.element_gos_used;
    for (SceneObject* node : nodes) node->GetComponent<Element>()->IsUsed();
    ++boards;

    const DrawnPicture all = DrawScreen(rt.root(), size);
    // NUMPATH_LABEL_PICTURES=DIR keeps every board's picture there, for looking at.
    if (const char* keep = std::getenv("NUMPATH_LABEL_PICTURES"))
      (void)Png::Write(fs::path(keep) / (level.detail_id + ".png"), all.width, all.height, all.rgba);

    // Each label of a kind is found in the picture by what drawing it changed; a changed pixel
    // belongs to the nearest node.
    for (const char* part : {"Count", "Name"}) {
      SetLabelsShown(nodes, part, false);
      const DrawnPicture without = DrawScreen(rt.root(), size);
      SetLabelsShown(nodes, part, true);
      struct Circle {
        Vector2 centre;
        float radius;
        Color ink;
      };
      std::vector<Circle> circles;
      for (SceneObject* node : nodes) {
        const RectTransform& t = node->transform();
        circles.push_back({WorldToScreen(t.position(), size), t.size.x / 2 * t.lossyScale().x,
                           node->Find(part)->GetComponent<Text>()->color});
        if (std::string(part) == "Name" && node->Find(part)->activeSelf()) ++titles;
      }
      for (int y = 0; y < all.height; ++y)
        for (int x = 0; x < all.width; ++x) {
          if (all.Same(without, x, y)) continue;
          const Vector2 p{float(x) + 0.5f, float(y) + 0.5f};
          auto far = [&p](const Circle& c) { return (p.x - c.centre.x) * (p.x - c.centre.x) + (p.y - c.centre.y) * (p.y - c.centre.y); };
          const Circle* c = &circles.front();
          for (const Circle& other : circles)
            if (far(other) < far(*c)) c = &other;
          const float from_centre = std::hypot(p.x - c->centre.x, p.y - c->centre.y);
          tightest_fit = std::min(tightest_fit, c->radius - from_centre);
          ASSERT_LT(from_centre, c->radius - 1) << part << " runs out of its circle at " << x << "," << y;
          const float contrast = Color::ContrastRatio(c->ink, without.At(x, y));
          worst = std::min(worst, contrast);
          ASSERT_GE(contrast, 4.5f) << part << " on a pixel it does not read on at " << x << "," << y;
        }
    }
  });
  std::printf("%d boards, %d titles: lowest contrast of a label against a pixel under it %.2f; closest a label comes "
              "to its circle's edge %.1f px\n",
              boards, titles, worst, tightest_fit);
  EXPECT_GT(boards, 100);
}
