// An image on a scene object: a sprite tinted by a colour (a plain rectangle without a sprite),
// drawn over the object's rectangle. A raycast target takes pointer hits.
#pragma once

#include "runtime/core/math.h"
#include "runtime/resources/sprite.h"
#include "runtime/scene/component.h"

class Image final : public Component {
public:
  std::string_view TypeName() const override { return "Image"; }
  std::unique_ptr<Component> Clone() const override;
  bool TakesPointerRays() const override { return raycastTarget; }

  const Sprite* sprite = nullptr;
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  // Width of the sprite's unscaled border in pixels for nine-slice drawing (0: stretched whole).
  float slice = 0;
};
