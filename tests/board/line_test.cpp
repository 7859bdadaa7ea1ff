// Connecting lines: placed from one node's centre to the other's, turned by angle_360 to point
// at the second node, as long on screen as the node distance, thinner at smaller level scales;
// dim when placed, lit on request; they answer for a link in either direction.
#include <gtest/gtest.h>

#include <cmath>

#include "game/board/line.h"
#include "game/board/shown_board.h"
#include "node_fixture.h"
#include "runtime/scene/image.h"
#include "runtime/loop/runtime.h"

using test_board::MakeDetail;
using test_board::MakeNode;

namespace {

// A container scaled and moved the way a screen's canvas is, so world and local values differ.
struct LineBoard {
  LineBoard() {
    container.transform().localScale = {0.5f, 0.5f, 1};
    container.transform().localPosition = {40, -20, 0};
    a = &MakeNode(container, "a");
    b = &MakeNode(container, "b");
    SceneObject& go = container.AddChild("line");
    go.transform().size = {12, 100};
    go.transform().pivot = {0.5f, 0};  // the middle of the lower edge
    go.AddComponent<Image>().color = {0.2f, 0.4f, 0.6f, 1};
    go.SetActive(false);
    line = &go.AddComponent<Line>();
  }
  // Lays the line out as board loading does: scale 0.02 first, then place it.
  void Place(Vector3 from, Vector3 to, int32_t scale) {
    a->gameObject().transform().localPosition = from;
    b->gameObject().transform().localPosition = to;
    line->Reset();
    line->gameObject().transform().localScale = {0.02f, 0.02f, 0.02f};
    line->SetLineShowPos(a->gameObject().transform(), b->gameObject().transform(), scale);
  }
  RectTransform& trf() { return line->gameObject().transform(); }
  // The on-screen length: the height at the world scale along the line's own axis.
  float Length() { return trf().size.y * trf().lossyScale().y; }
  // The world point at the far end of the line (the top middle of its rectangle).
  Vector3 FarEnd() { return trf().LocalToWorld().Apply({0, trf().RectMax().y, 0}); }

  Runtime rt;
  SceneObject& container = rt.root().AddChild("container");
  Element* a = nullptr;
  Element* b = nullptr;
  Line* line = nullptr;
};

TEST(LinePlacement, PointsAtTheSecondNodeAndSpansTheDistance) {
  struct Case { const char* what; Vector3 to; float rotation; };
  const Case cases[] = {
      {"straight up", {0, 200, 0}, 360}, {"left", {-150, 0, 0}, 90},  {"straight down", {0, -80, 0}, 180},
      {"right", {300, 0, 0}, 270},       {"up and left", {-100, 100, 0}, 45}, {"down and right", {100, -100, 0}, 225},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LineBoard board;
    const Vector3 from{30, 50, 0};
    const Vector3 to = from + c.to;
    board.Place(from, to, 100);
    const Vector3 start = board.a->gameObject().transform().position();
    const Vector3 end = board.b->gameObject().transform().position();
    EXPECT_EQ(board.trf().position(), start);
    EXPECT_NEAR(board.trf().rotation(), c.rotation, 1e-3);
    EXPECT_NEAR(board.Length(), Vector3::Distance(start, end), 1e-3);
    const Vector3 far = board.FarEnd();
    EXPECT_NEAR(far.x, end.x, 1e-2);
    EXPECT_NEAR(far.y, end.y, 1e-2);
    EXPECT_TRUE(board.line->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(board.line->gameObject().GetComponent<Image>()->color.a, Line::kDimAlpha);
  }
}

TEST(LinePlacement, HalfScaleHalvesTheThicknessButNotTheLength) {
  LineBoard full, half;
  full.Place({0, 0, 0}, {120, 160, 0}, 100);
  half.Place({0, 0, 0}, {120, 160, 0}, 50);
  EXPECT_EQ(full.trf().localScale, (Vector3{0.02f, 0.02f, 0.02f}));
  EXPECT_EQ(half.trf().localScale, (Vector3{0.01f, 0.01f, 0.01f}));
  const float full_width = full.trf().size.x * full.trf().lossyScale().x;
  const float half_width = half.trf().size.x * half.trf().lossyScale().x;
  EXPECT_FLOAT_EQ(half_width * 2, full_width);
  EXPECT_NEAR(full.Length(), 100.0f, 1e-3);  // 200 units apart in a container at half scale
  EXPECT_NEAR(half.Length(), 100.0f, 1e-3);
}

TEST(LinePlacement, ASelfLinkHasNoLengthAndTurns360) {
  LineBoard board;
  board.a->gameObject().transform().localPosition = {10, 10, 0};
  board.trf().localScale = {0.02f, 0.02f, 0.02f};
  board.line->SetLineShowPos(board.a->gameObject().transform(), board.a->gameObject().transform(), 100);
  EXPECT_FLOAT_EQ(board.trf().rotation(), 360);
  EXPECT_EQ(board.trf().size.y, 0);
  // Two nodes on one spot: the same.
  board.Place({5, 5, 0}, {5, 5, 0}, 100);
  EXPECT_FLOAT_EQ(board.trf().rotation(), 360);
  EXPECT_EQ(board.trf().size.y, 0);
}

TEST(LinePlacement, ZeroScaleGivesNoHeightInsteadOfAnInfiniteOne) {
  LineBoard board;
  board.Place({0, 0, 0}, {0, 100, 0}, 0);
  EXPECT_EQ(board.trf().size.y, 0);
  EXPECT_TRUE(std::isfinite(board.trf().size.y));
}

TEST(LineLighting, AlphaOnlyChanges) {
  LineBoard board;
  board.Place({0, 0, 0}, {0, 100, 0}, 100);
  Image& image = *board.line->gameObject().GetComponent<Image>();
  board.line->SetLineShowActive();
  EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
  board.line->SetLineShowUnActive();
  EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 0.2f}));
}

// The line of a board whose node b lists node a: drawn from b, pointing at a.
TEST(LineLinks, TheShowingBoardsEndsInEitherOrderUntilReset) {
  LineBoard board;
  Element& c = MakeNode(board.container, "c");
  board.Place({0, 0, 0}, {0, 100, 0}, 100);
  EXPECT_EQ(board.line->Ends(), (std::pair<Element*, Element*>{nullptr, nullptr}));  // no board shows it yet
  EXPECT_FALSE(board.line->IsHaveThisLine(board.a, board.b));
  std::vector<Detail> nodes{MakeDetail(ElementType::起点, 1), MakeDetail(ElementType::加法, 1),
                            MakeDetail(ElementType::终点, 1)};
  nodes[0].link_ids = "0";
  nodes[1].link_ids = "1";
  nodes[2].link_ids = "0";
  ShownBoard shown;
  shown.Show(puzzle::Board::Build(nodes), {board.a, board.b, &c}, {board.line}, nullptr);
  EXPECT_EQ(board.line->Ends(), (std::pair<Element*, Element*>{board.b, board.a}));
  struct Case { Element* self; Element* target; bool has; };
  const Case cases[] = {{board.a, board.b, true}, {board.b, board.a, true}, {board.a, &c, false},
                        {&c, board.b, false},      {&c, &c, false}};
  for (const auto& k : cases) EXPECT_EQ(board.line->IsHaveThisLine(k.self, k.target), k.has);
  board.line->Reset();
  EXPECT_FALSE(board.line->IsHaveThisLine(board.a, board.b));
}

}  // namespace
