// Test helpers for the board: a node object built the way the node template is authored (an
// image, a layout, and the children "Name", "Count", "Icon", "IsActive"), with an Element on it.
#pragma once

#include <string>

#include "game/board/element.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace test_board {

inline Element& MakeNode(SceneObject& parent, const std::string& name) {
  SceneObject& node = parent.AddChild(name);
  node.AddComponent<Image>();
  node.AddChild("Name").AddComponent<Text>();
  node.AddChild("Count").AddComponent<Text>();
  node.AddChild("Icon").AddComponent<Image>();
  node.AddChild("IsActive").SetActive(false);
  return node.AddComponent<Element>();
}

inline Detail MakeDetail(ElementType type, int32_t count, int32_t pos_x = 0, int32_t pos_y = 0) {
  Detail d;
  d.type = type;
  d.count = count;
  d.pos_x = pos_x;
  d.pos_y = pos_y;
  return d;
}

inline bool MarkerShown(const Element& e) { return e.gameObject().Find("IsActive")->activeSelf(); }

inline void Link(Element& a, Element& b) {
  a.AddElementLink(&b);
  b.AddElementLink(&a);
}

}  // namespace test_board
