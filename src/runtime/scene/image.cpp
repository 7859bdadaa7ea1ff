#include "runtime/scene/image.h"

std::unique_ptr<Component> Image::Clone() const {
  auto c = std::make_unique<Image>();
  c->sprite = sprite;
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->slice = slice;
  return c;
}
