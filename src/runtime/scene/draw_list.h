// The frame's draw list: the active scene flattened into quads in world units, in hierarchy order
// (parents before children, siblings in order), with the group opacity of animators applied and
// the looks of controls: greyed below one that is not interactable, pressed (smaller and
// darker) below one that a pointer holds down.
// Both renderers (the SDL window and the software renderer for screenshots) draw from it.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/resources/sprite.h"
#include "runtime/scene/rect_transform.h"

class Image;
class SceneObject;
class Text;

// A corner of a quad: world position (origin at the screen centre, y up) and texture coordinates
// (0..1 over the sprite for images, over the glyph's bitmap for text).
struct DrawVertex {
  Vector2 position;
  Vector2 uv;
};

struct DrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  // Image: the sprite, or nullptr for a plain rectangle of the colour.
  const Sprite* sprite = nullptr;
  // Text: the component the quads come from (its font size picks the glyphs).
  const Text* text = nullptr;
  Color color;  // the tint, group opacity already multiplied in
  // Quads of four vertices each (top-left, top-right, bottom-right, bottom-left in the source's
  // own orientation) at vertices[first_vertex ...]; a nine-sliced image has nine.
  uint32_t first_vertex = 0;
  uint32_t quad_count = 0;
  // Text: the character of each quad at codepoints[first_codepoint ...].
  uint32_t first_codepoint = 0;
};

class DrawList {
public:
  // Rebuilds the list from the scene below root; storage is kept between frames so a steady
  // scene allocates nothing.
  void Build(SceneObject& root);

  const std::vector<DrawItem>& items() const { return items_; }
  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<char32_t>& codepoints() const { return codepoints_; }

  // Whether the two lists draw exactly the same picture (same items, corners, colours,
  // textures and characters): a window can skip drawing a frame that shows nothing new.
  bool SameAs(const DrawList& other) const;

  // What the list paints at the middle of the screen's top and bottom edges with its plain
  // rectangles (images without a sprite), blended in order over black: a window taller than the
  // scene carries the scene's own backgrounds on into its bands above and below with them.
  struct EdgeColours {
    Color top, bottom;
  };
  EdgeColours EdgeColoursOf(Vector2 reference_size) const;

  // How a held control is drawn: scaled about its position and its images darkened (its texts
  // keep their colour, so a label stays as crisp on the darker face).
  static constexpr float kPressedScale = 0.94f;
  static constexpr float kPressedShade = 0.82f;
  // The colour a control that cannot be used is drawn in, from the colour it would have.
  static Color Greyed(Color c);
  // The colour a text of a control that cannot be used is drawn in: grey too, but darker, so
  // the label still reads (4.5 : 1 on the light backdrop for the usual dark ink).
  static Color GreyedInk(Color c);

private:
  // What a subtree inherits from the objects above it.
  struct Group {
    float alpha = 1;   // opacity multiplier (animators)
    float shade = 1;   // red, green and blue multiplier of images (a held control)
    bool grey = false;  // below a control that is not interactable
    Color Apply(Color c, bool shaded) const;
  };
  void Visit(SceneObject& object, const Affine& parent, Group group);
  void AddImage(const Image& image, const Affine& world, Vector2 lo, Vector2 hi, const Group& group);
  void AddText(Text& text, const Affine& world, const Group& group);

  std::vector<DrawItem> items_;
  std::vector<DrawVertex> vertices_;
  std::vector<char32_t> codepoints_;
};
