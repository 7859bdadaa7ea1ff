// Test helpers for the board: a node object built the way the node template is authored (an
// image, a layout, the children "Name", "Count", "Icon", "IsActive", and its "Pop" and "Shake"
// clips), with an Element on it, and nodes made the board in play as board loading makes them.
#pragma once

#include <string>
#include <vector>

#include "game/board/element.h"
#include "game/board/player_data.h"
#include "game/model/board.h"
#include "runtime/scene/animator.h"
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
  for (const char* clip : {"Pop", "Shake"}) {
    auto& a = node.AddComponent<Animator>();
    a.clip = clip;
    a.SetPlayOnActive(false);
  }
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

// Whether the node's clip of this name is playing (Pop, Shake), and the clips put back to rest.
inline bool Playing(const Element& e, const std::string& clip) {
  for (auto& c : e.gameObject().components())
    if (auto* a = dynamic_cast<Animator*>(c.get()); a && a->clip == clip) return a->normalizedTime() < 1;
  return false;
}
inline void RestClips(const Element& e) {
  for (auto& c : e.gameObject().components())
    if (auto* a = dynamic_cast<Animator*>(c.get())) a->SetPlayOnActive(false);
}

// Makes these nodes, shown with their records, the board the path is drawn on (node n is entry
// n - 1), linked both ways as their records' link lists say.
inline void PlayOn(const std::vector<Element*>& nodes) {
  std::vector<Detail> details;
  for (Element* e : nodes) details.push_back(e->GetDetail());
  PlayerData::Instance().SetBoard(puzzle::Board::Build(std::move(details)), nodes, {});
}

}  // namespace test_board
