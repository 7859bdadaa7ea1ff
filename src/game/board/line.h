// A connecting line: the component on every line object. Board loading places one per link,
// from one node's centre to the other's, dim; the line refresh lights the lines between
// consecutive path nodes. Which two nodes it joins is the board's that shows it. The template's
// pivot is the middle of its lower edge.
#pragma once

#include <cstdint>
#include <utility>

#include "runtime/core/math.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/rect_transform.h"

class Element;
class Image;
class SceneObject;
class ShownBoard;

class Line : public Behaviour {
public:
  std::string_view TypeName() const override { return "Line"; }

  static constexpr float kDimAlpha = 0.2f;
  static constexpr float kLitAlpha = 1.0f;

  // The nodes it joins on the board that shows it: the node it starts at, then the node it
  // points to; two nullptrs while no board shows it.
  std::pair<Element*, Element*> Ends() const;
  // Leaves the board that showed it.
  void Reset();
  // Places, turns and stretches the line from the first node's centre to the second's at the
  // level's scale (a percentage), dims it and makes it visible.
  void SetLineShowPos(RectTransform& self_trf, RectTransform& target_trf, int32_t scale);
  // The same for board loading, which places many lines between the same nodes under one
  // parent and so works out once what every line needs: each node's world position, and the
  // inverse of the lines' parent's world transform. That transform is used only when `parent`
  // is this line's parent; any other line works its own out.
  struct Placing {
    const SceneObject* parent = nullptr;
    Affine world_to_parent;
  };
  void SetLineShowPos(Vector3 self_position, Vector3 target_position, int32_t scale, const Placing& placing);
  void SetLineShowActive();
  void SetLineShowUnActive();
  // Whether this line joins the two nodes, in either order.
  bool IsHaveThisLine(const Element* self, const Element* target) const;

private:
  friend class ShownBoard;
  void ShowOn(const ShownBoard* board, int line) {
    board_ = board;
    line_ = line;
  }
  void Place(Vector3 from, Vector3 to, int32_t scale, const Placing* placing);
  void SetAlpha(float alpha);

  const ShownBoard* board_ = nullptr;  // the board this line shows a line of (not owned)
  int line_ = -1;                      // which one, in the board's lines

  // The object's first Image once found. Components are never removed from an object, so it
  // stays the first one; while there is none, each call looks again.
  Image* image_ = nullptr;
};
