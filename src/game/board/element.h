// A board node: the component on every node object. It shows its node record (position, scale,
// colour, label, icon), finds the nodes it is linked to on the board that shows it, and passes a
// press or the pointer entering it on to where that board's touches go (the player record, for
// the board in play). Board loading adds it to each cloned node.
#pragma once

#include <cstdint>
#include <vector>

#include "game/model/detail.h"
#include "runtime/scene/behaviour.h"

class Image;
class SceneObject;
class ShownBoard;
class Text;

class Element : public Behaviour, public PointerHandler {
public:
  std::string_view TypeName() const override { return "Element"; }

  Detail detail;  // the record shown, kept until the next InitMes

  // Shows the record at the level's scale (a percentage) and offset, with the label, title and
  // icon the puzzle model gives its kind, and makes the node visible.
  void InitMes(const Detail& detail, int32_t scale, int32_t offset_x, int32_t offset_y);
  // The linked nodes, in the order the board's links list them; none while no board shows this
  // node.
  std::vector<Element*> GetElements() const;
  const Detail& GetDetail() const { return detail; }
  // The "IsActive" marker: shown while the node is on the path.
  void IsUsed();
  void IsUnsed();
  // The answer's own mark beside that marker: a ring of another colour and a badge with the
  // node's place in the answer (1, 2, 3 ...), so the answer reads in its order and apart from
  // the path's rings; an order of 0 hides it. The path's marker is not touched.
  void ShowAnswerOrder(int order);
  // The place in the answer the badge shows, 0 while it is hidden.
  int answerOrder() const { return answer_order_; }
  // A short scale pop when the node joins the path, a short shake when the path refuses it
  // (the node's "Pop" and "Shake" animator clips; nothing when the template has none).
  void Pop();
  void Shake();
  // Leaves the board that showed it, and so its links; the record and the looks stay until the
  // next InitMes.
  void Reset();

  bool WantsPointerEnter() const override { return true; }
  bool WantsPointerClick() const override { return true; }
  void OnPointerEnter() override;
  void OnPointerClick() override;

private:
  friend class ShownBoard;
  void ShowOn(const ShownBoard* board, int node) {
    board_ = board;
    node_ = node;
  }

  const ShownBoard* board_ = nullptr;  // the board this node shows a node of (not owned)
  int node_ = -1;                      // which one

  // Board loading shows every node on every load; these remember the components it sets. A
  // part's components count only while the part found by name is the one remembered, and
  // components are never removed from an object, so a remembered first one stays the first.
  struct PartMemo {
    SceneObject* part = nullptr;
    Text* text = nullptr;
    Image* image = nullptr;
  };
  static Text* PartText(SceneObject* part, PartMemo& memo);
  static Image* PartImage(SceneObject* part, PartMemo& memo);
  Image* image_ = nullptr;  // the node's own, once found
  int answer_order_ = 0;
  PartMemo name_, count_, icon_;
};
