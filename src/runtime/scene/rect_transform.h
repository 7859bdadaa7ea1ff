// The rectangular layout every scene object has: local position, scale and z rotation relative
// to the parent, a size and a pivot (the point of the rectangle that sits at the position).
// World values go through the parent chain.
#pragma once

#include "runtime/core/math.h"
#include "runtime/scene/component.h"

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z}; }
  Affine Then(const Affine& outer) const;  // outer ∘ this
  Affine Inverse() const;
};

// An upright box in world units.
struct WorldBox {
  Vector2 min, max;
  bool Overlaps(const WorldBox& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
};

class RectTransform final : public Component {
public:
  std::string_view TypeName() const override { return "RectTransform"; }
  std::unique_ptr<Component> Clone() const override;

  Vector3 localPosition{};
  Vector3 localScale = Vector3::One();
  float localRotation = 0;  // degrees about z, counter-clockwise
  Vector2 size{100, 100};
  Vector2 pivot{0.5f, 0.5f};

  // Local space of this object to world space (the scene root's space).
  Affine LocalToWorld() const;
  // Position, turn and scale relative to the parent.
  Affine LocalMatrix() const;
  Affine ParentToWorld() const;

  Vector3 position() const;  // world position
  void SetPosition(Vector3 world);
  float rotation() const;  // world z rotation in degrees
  void SetRotation(float world_degrees);
  Vector3 lossyScale() const;  // world scale: the product of the local scales up the chain

  // The rectangle in local units: from -pivot*size to (1-pivot)*size.
  Vector2 RectMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
  Vector2 RectMax() const { return {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y}; }
  // The rectangle's centre in world space.
  Vector3 WorldCenter() const;
  // The smallest upright world box holding the rectangle, however it is turned.
  WorldBox WorldBounds() const;
  bool ContainsWorldPoint(Vector3 world) const;
  bool ContainsLocalPoint(Vector3 local) const;
};
