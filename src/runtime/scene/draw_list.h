// The frame's draw list: the active scene flattened into quads in world units, in hierarchy order
// (parents before children, siblings in order), with the group opacity of animators applied.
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

private:
  void Visit(SceneObject& object, const Affine& parent, float group_alpha);
  void AddImage(const Image& image, const Affine& world, Vector2 lo, Vector2 hi, float alpha);
  void AddText(Text& text, const Affine& world, float alpha);

  std::vector<DrawItem> items_;
  std::vector<DrawVertex> vertices_;
  std::vector<char32_t> codepoints_;
};
