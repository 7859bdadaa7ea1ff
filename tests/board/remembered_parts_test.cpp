// Nodes remember the components they set from one load to the next; this checks that what they
// remember never outlives what it describes: a node part renamed or given its component late.
// (Board loading's own memory of its pools is checked in tests/e2e, on a whole game.)
#include <gtest/gtest.h>

#include "game/board/element.h"
#include "node_fixture.h"
#include "runtime/core/debug.h"
#include "runtime/loop/runtime.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/text.h"

using test_board::MakeDetail;
using test_board::MakeNode;

namespace {

std::string CountText(const SceneObject& node) { return node.Find("Count")->GetComponent<Text>()->text(); }

TEST(RememberedParts, NodeSetsThePartFoundNowNotTheOneBefore) {
  Debug::SetEcho(false);
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  Runtime rt;
  Element& e = MakeNode(rt.root(), "node");
  SceneObject& node = e.gameObject();
  e.InitMes(MakeDetail(ElementType::加法, 1), 100, 0, 0);
  EXPECT_EQ(CountText(node), "+1");

  // The old part leaves its name and a new one takes it: the new one shows the label.
  SceneObject* old_count = node.Find("Count");
  old_count->SetName("OldCount");
  node.AddChild("Count").AddComponent<Text>();
  e.InitMes(MakeDetail(ElementType::加法, 2), 100, 0, 0);
  EXPECT_EQ(CountText(node), "+2");
  EXPECT_EQ(old_count->GetComponent<Text>()->text(), "+1");

  // A part without its component is reported; once it has one, the next load uses it.
  SceneObject& bare = node.AddChild("Bare");
  node.Find("Count")->SetName("Gone");
  bare.SetName("Count");
  LogCapture log;
  e.InitMes(MakeDetail(ElementType::加法, 3), 100, 0, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "node child \"Count\" has no Text"));
  bare.AddComponent<Text>();
  e.InitMes(MakeDetail(ElementType::加法, 4), 100, 0, 0);
  EXPECT_EQ(CountText(node), "+4");
  Debug::SetEcho(true);
}

}  // namespace
