// The small picture of a board: the whole board fitted inside the picture's rectangle whatever
// its spread, a line per link with the path's links lit, the path's nodes ringed, and its pieces
// pooled: a smaller board after a larger one makes none and hides the rest.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/board/board_picture.h"
#include "game/model/board.h"
#include "node_fixture.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/image.h"

using test_board::MakeDetail;

namespace {

// The picture as the result screen authors it: 380 x 300, with its two hidden templates.
BoardPicture& MakePicture(SceneObject& parent) {
  SceneObject& picture = parent.AddChild("Board");
  picture.transform().size = {380, 300};
  SceneObject& link = picture.AddChild("Links").AddChild("Link");
  link.AddComponent<Image>();
  link.SetActive(false);
  SceneObject& dot = picture.AddChild("Dots").AddChild("Dot");
  dot.AddComponent<Image>();
  dot.AddChild("Ring").SetActive(false);
  dot.SetActive(false);
  return picture.AddComponent<BoardPicture>();
}

// A board of nodes at these places, each linked to the next.
puzzle::Board Chain(const std::vector<std::pair<int32_t, int32_t>>& places) {
  std::vector<Detail> details;
  for (size_t i = 0; i < places.size(); ++i) {
    const ElementType type = i == 0 ? ElementType::起点 : i + 1 == places.size() ? ElementType::终点 : ElementType::加法;
    Detail d = MakeDetail(type, 1, places[i].first, places[i].second);
    d.link_ids = i + 1 < places.size() ? std::to_string(i + 2) : "0";
    details.push_back(d);
  }
  return puzzle::Board::Build(std::move(details));
}

std::vector<SceneObject*> Shown(SceneObject& container) {
  std::vector<SceneObject*> shown;
  for (const auto& child : container.children())
    if (child->activeSelf()) shown.push_back(child.get());
  return shown;
}

TEST(BoardPictures, FitTheWholeBoardAndLightThePath) {
  Runtime rt;
  BoardPicture& picture = MakePicture(rt.root());
  SceneObject& self = picture.gameObject();
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> places;
    std::vector<int> path;
  };
  const Case cases[] = {
      {{{-300, 450}, {300, 450}, {300, -450}, {-300, -450}}, {0, 1, 2, 3}},  // as wide and tall as a board gets
      {{{0, 0}, {5000, 0}, {5000, 10}}, {0, 1}},                          // far wider than tall, the path part drawn
      {{{0, 0}, {0, 100}}, {}},                                          // small: not blown up past its own size
  };
  for (const Case& c : cases) {
    const puzzle::Board board = Chain(c.places);
    picture.Draw(board, c.path);
    EXPECT_TRUE(self.activeSelf());
    const WorldBox room = self.transform().WorldBounds();
    const std::vector<SceneObject*> dots = Shown(*self.Find("Dots"));
    ASSERT_EQ(dots.size(), c.places.size());
    for (SceneObject* dot : dots) {
      const WorldBox b = dot->transform().WorldBounds();
      EXPECT_TRUE(b.min.x >= room.min.x && b.max.x <= room.max.x && b.min.y >= room.min.y && b.max.y <= room.max.y)
          << "a dot at " << dot->transform().localPosition.x << "," << dot->transform().localPosition.y;
    }
    const int ringed = int(std::count_if(dots.begin(), dots.end(), [](SceneObject* d) { return d->Find("Ring")->activeSelf(); }));
    EXPECT_EQ(ringed, int(c.path.size()));
    // The lit links are the thick ones.
    const std::vector<SceneObject*> links = Shown(*self.Find("Links"));
    ASSERT_EQ(links.size(), c.places.size() - 1);
    const int lit = int(std::count_if(links.begin(), links.end(), [&](SceneObject* l) { return l->transform().size.y > 4; }));
    EXPECT_EQ(lit, std::max(0, int(c.path.size()) - 1));
    EXPECT_EQ(picture.path(), c.path);
  }
  // The small board is drawn at its own size: the two nodes 100 apart stay 100 apart.
  const std::vector<SceneObject*> dots = Shown(*self.Find("Dots"));
  EXPECT_FLOAT_EQ(dots[1]->transform().localPosition.y - dots[0]->transform().localPosition.y, 100);
  // Four dots were made for the first board; the later ones took from them.
  EXPECT_EQ(self.Find("Dots")->children().size(), 1 + 4u);

  picture.Draw(puzzle::Board{}, {});
  EXPECT_FALSE(self.activeSelf()) << "no board, no picture";
}

}  // namespace
