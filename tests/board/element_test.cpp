// Board nodes: what a node shows for its record, its links, its marker, and that its pointer
// events reach the path rules.
#include <gtest/gtest.h>

#include "game/board/element.h"
#include "game/board/player_data.h"
#include "game/board/shown_board.h"
#include "game/board/tools.h"
#include "node_fixture.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/image.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/text.h"

using test_board::MakeDetail;
using test_board::MakeNode;

namespace {

std::string TextOf(const Element& e, const char* child) {
  return e.gameObject().Find(child)->GetComponent<Text>()->text();
}

TEST(NodeLooks, LabelNameAndIconByKind) {
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  Runtime rt;
  Element& e = MakeNode(rt.root(), "node");
  struct Case { int type; int32_t count; const char* label; const char* name; const char* icon; };
  const Case cases[] = {
      {0, 3, "3", "起点", "1000"},   {1, 7, "+7", nullptr, "1001"},  {2, 4, "-4", nullptr, "1002"},
      {2, -4, "--4", nullptr, "1002"}, {3, 2, "x2", nullptr, "1003"}, {4, -5, "÷-5", nullptr, "1004"},
      {5, 0, "=0", "终点", "1000"},   {5, -12, "=-12", "终点", "1000"}, {1, -2147483647 - 1, "+-2147483648", nullptr, "1001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label));
    e.gameObject().transform().localScale = Vector3::One();
    e.InitMes(MakeDetail(static_cast<ElementType>(c.type), c.count), 100, 0, 0);
    EXPECT_EQ(TextOf(e, "Count"), c.label);
    SceneObject* name = e.gameObject().Find("Name");
    EXPECT_EQ(name->activeSelf(), c.name != nullptr);
    if (c.name) {
      EXPECT_EQ(TextOf(e, "Name"), c.name);
    }
    const Sprite* icon = e.gameObject().Find("Icon")->GetComponent<Image>()->sprite;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, c.icon);
    // A titled node shows its title in the sign's place.
    EXPECT_EQ(e.gameObject().Find("Icon")->activeSelf(), c.name == nullptr);
    const Color face = Tools::GetElementColor(static_cast<ElementType>(c.type));
    EXPECT_EQ(e.gameObject().GetComponent<Image>()->color, face);
    // Sign, number and title in the ink that reads on the node: white on black, black on the
    // coloured ones.
    const Color ink = c.type == 0 || c.type == 5 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    EXPECT_EQ(e.gameObject().Find("Count")->GetComponent<Text>()->color, ink);
    EXPECT_EQ(e.gameObject().Find("Icon")->GetComponent<Image>()->color, ink);
    if (c.name) {
      EXPECT_EQ(e.gameObject().Find("Name")->GetComponent<Text>()->color, ink);
    }
    EXPECT_GE(Color::ContrastRatio(ink, face), 4.5f);
    EXPECT_EQ(e.GetDetail().count, c.count);
  }
}

TEST(NodeLooks, UnknownKindKeepsTheLabelAndClearsNameAndIcon) {
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  Runtime rt;
  Element& e = MakeNode(rt.root(), "node");
  e.InitMes(MakeDetail(ElementType::终点, 9), 100, 0, 0);
  e.InitMes(MakeDetail(static_cast<ElementType>(9), 4), 100, 0, 0);
  EXPECT_EQ(TextOf(e, "Count"), "=9");
  EXPECT_FALSE(e.gameObject().Find("Name")->activeSelf());
  EXPECT_EQ(e.gameObject().Find("Icon")->GetComponent<Image>()->sprite, nullptr);
  EXPECT_EQ(e.gameObject().GetComponent<Image>()->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(static_cast<int>(e.GetDetail().type), 9);
}

TEST(NodeLooks, PositionScaleAndVisibility) {
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  Runtime rt;
  Element& e = MakeNode(rt.root(), "node");
  e.gameObject().SetActive(false);
  e.InitMes(MakeDetail(ElementType::加法, 1, 120, -80), 75, -10, 30);
  const RectTransform& trf = e.gameObject().transform();
  EXPECT_EQ(trf.localPosition, (Vector3{110, -50, 0}));
  EXPECT_EQ(trf.localScale, (Vector3{0.75f, 0.75f, 0.75f}));
  EXPECT_TRUE(e.gameObject().activeSelf());
  // The scale multiplies what is there; board loading sets it to 1 first.
  e.InitMes(MakeDetail(ElementType::加法, 1), 50, 0, 0);
  EXPECT_EQ(trf.localScale, (Vector3{0.375f, 0.375f, 0.375f}));
  // Table positions and offsets are any 32-bit values; their sum wraps, it does not overflow.
  e.InitMes(MakeDetail(ElementType::加法, 1, 2147483647, 0), 100, 1, 0);
  EXPECT_EQ(trf.localPosition.x, -2147483648.0f);
}

TEST(NodeLinks, TheShowingBoardsInLinkOrderUntilReset) {
  Runtime rt;
  Element& a = MakeNode(rt.root(), "a");
  Element& b = MakeNode(rt.root(), "b");
  Element& c = MakeNode(rt.root(), "c");
  EXPECT_TRUE(a.GetElements().empty());  // no board shows it yet
  Detail listing = MakeDetail(ElementType::加法, 5);
  listing.link_ids = "3,2,3,1";  // c, b, c again, and a itself
  a.InitMes(listing, 100, 0, 0);
  b.InitMes(MakeDetail(ElementType::乘法, 2), 100, 0, 0);
  c.InitMes(MakeDetail(ElementType::减法, 1), 100, 0, 0);
  ShownBoard shown;
  shown.Show(puzzle::Board::Build(std::vector<Detail>{a.GetDetail(), b.GetDetail(), c.GetDetail()}), {&a, &b, &c}, {}, nullptr);
  EXPECT_EQ(a.GetElements(), (std::vector<Element*>{&c, &b, &a}));  // once each, a link to itself kept
  EXPECT_EQ(b.GetElements(), (std::vector<Element*>{&a}));          // both ways
  a.Reset();
  EXPECT_TRUE(a.GetElements().empty());
  EXPECT_EQ(b.GetElements(), (std::vector<Element*>{&a}));
  EXPECT_EQ(a.GetDetail().count, 5);  // the record stays
  EXPECT_EQ(TextOf(a, "Count"), "+5");
}

TEST(NodeMarker, ShownAndHidden) {
  Runtime rt;
  Element& a = MakeNode(rt.root(), "a");
  a.IsUsed();
  EXPECT_TRUE(test_board::MarkerShown(a));
  a.IsUnsed();
  EXPECT_FALSE(test_board::MarkerShown(a));
}

TEST(NodePointer, EnterAndClickReachThePathRules) {
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  Runtime rt;
  Element& start = MakeNode(rt.root(), "start");
  Element& a = MakeNode(rt.root(), "a");
  Detail from_start = MakeDetail(ElementType::起点, 1);
  from_start.link_ids = "2";
  start.InitMes(from_start, 100, 0, 0);
  a.InitMes(MakeDetail(ElementType::加法, 1), 100, 0, 0);
  test_board::PlayOn({&start, &a});
  // Through the input system's own delivery, as a touch would arrive.
  PointerInput::DeliverClick(start.gameObject());
  PointerInput::DeliverEnter(a.gameObject());
  EXPECT_EQ(PlayerData::Instance().Nodes(), (std::vector<SceneObject*>{&start.gameObject(), &a.gameObject()}));
  // Nodes shown on a board that takes no touches (a picture), or on none, pass them nowhere.
  PlayerData::Instance().SetNodes({});
  ShownBoard picture;
  picture.Show(puzzle::Board::Build(std::vector<Detail>{start.GetDetail(), a.GetDetail()}), {&start, &a}, {}, nullptr);
  PointerInput::DeliverClick(start.gameObject());
  a.Reset();
  PointerInput::DeliverClick(a.gameObject());
  EXPECT_TRUE(PlayerData::Instance().path().empty());
}

}  // namespace
