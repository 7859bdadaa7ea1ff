#include "runtime/scene/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "runtime/scene/scene_object.h"

Affine Affine::Then(const Affine& o) const {
  return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d,
          o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

Affine Affine::Inverse() const {
  float det = a * d - b * c;
  if (det == 0) return {0, 0, 0, 0, 0, 0};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

std::unique_ptr<Component> RectTransform::Clone() const {
  auto copy = std::make_unique<RectTransform>();
  copy->localPosition = localPosition;
  copy->localScale = localScale;
  copy->localRotation = localRotation;
  copy->size = size;
  copy->pivot = pivot;
  return copy;
}

Affine RectTransform::ParentToWorld() const {
  SceneObject* parent = gameObject().parent();
  return parent ? parent->transform().LocalToWorld() : Affine{};
}

Affine RectTransform::LocalMatrix() const {
  // Most objects are not turned; they need no trigonometry.
  if (localRotation == 0) return {localScale.x, 0, 0, localScale.y, localPosition.x, localPosition.y};
  Vector3 x = Vector3::RotateZ({localScale.x, 0, 0}, localRotation);
  Vector3 y = Vector3::RotateZ({0, localScale.y, 0}, localRotation);
  return {x.x, x.y, y.x, y.y, localPosition.x, localPosition.y};
}

Affine RectTransform::LocalToWorld() const { return LocalMatrix().Then(ParentToWorld()); }

bool RectTransform::ContainsLocalPoint(Vector3 p) const {
  Vector2 lo = RectMin(), hi = RectMax();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

Vector3 RectTransform::position() const {
  Vector3 p = ParentToWorld().Apply(localPosition);
  p.z = localPosition.z;
  return p;
}

void RectTransform::SetPosition(Vector3 world) {
  Vector3 p = ParentToWorld().Inverse().Apply(world);
  localPosition = {p.x, p.y, world.z};
}

float RectTransform::rotation() const {
  float r = localRotation;
  for (SceneObject* p = gameObject().parent(); p; p = p->parent()) r += p->transform().localRotation;
  return r;
}

void RectTransform::SetRotation(float world_degrees) {
  float parent = 0;
  for (SceneObject* p = gameObject().parent(); p; p = p->parent()) parent += p->transform().localRotation;
  localRotation = world_degrees - parent;
}

Vector3 RectTransform::lossyScale() const {
  Vector3 s = localScale;
  for (SceneObject* p = gameObject().parent(); p; p = p->parent()) {
    const Vector3& ps = p->transform().localScale;
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

WorldBox RectTransform::WorldBounds() const {
  const Affine m = LocalToWorld();
  const Vector2 lo = RectMin(), hi = RectMax();
  WorldBox box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
  for (Vector3 corner : {Vector3{lo.x, lo.y, 0}, Vector3{hi.x, lo.y, 0}, Vector3{hi.x, hi.y, 0}, Vector3{lo.x, hi.y, 0}}) {
    const Vector3 w = m.Apply(corner);
    box.min = {std::min(box.min.x, w.x), std::min(box.min.y, w.y)};
    box.max = {std::max(box.max.x, w.x), std::max(box.max.y, w.y)};
  }
  return box;
}

Vector3 RectTransform::WorldCenter() const {
  Vector2 lo = RectMin(), hi = RectMax();
  return LocalToWorld().Apply({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0});
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
  return ContainsLocalPoint(LocalToWorld().Inverse().Apply(world));
}
