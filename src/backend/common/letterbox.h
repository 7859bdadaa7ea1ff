// Where the portrait scene sits in a window: the reference area scaled as large as fits,
// centred, with bars on the sides or at the top and bottom. The window backend draws through it
// and maps mouse and touch positions back to reference pixels with it; the headless renderer
// draws a window of any size through the same one. Shared by every backend, so it needs none.
#pragma once

#include "runtime/core/math.h"

struct Letterbox {
  float scale = 1;       // output pixels per reference pixel
  Vector2 offset;        // top-left of the scene in output pixels
  Vector2 reference;     // the scene's reference size

  static Letterbox Fit(Vector2 output_pixels, Vector2 reference_size);

  // Output pixel (origin top-left) to reference pixel (origin top-left), and back.
  Vector2 ToReference(Vector2 output) const { return {(output.x - offset.x) / scale, (output.y - offset.y) / scale}; }
  Vector2 ToOutput(Vector2 ref) const { return {offset.x + ref.x * scale, offset.y + ref.y * scale}; }
  // Whether the bars are above and below the scene (a window taller than the scene, a phone
  // held upright) rather than at its sides. Bars above and below carry the scene's edge colours
  // on (the header above, the board below); bars at the sides are black.
  bool BarsAboveAndBelow() const { return ScenePixels().y0 > 0; }
  // Whether a reference position is on the scene rather than on a bar.
  bool Inside(Vector2 ref) const { return ref.x >= 0 && ref.y >= 0 && ref.x < reference.x && ref.y < reference.y; }
  // The output pixels the scene covers, [x0, x1) x [y0, y1): nothing of it is drawn on the bars.
  struct PixelRect {
    int x0, y0, x1, y1;
  };
  PixelRect ScenePixels() const;
};
