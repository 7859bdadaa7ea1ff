// A text on a scene object: UTF-8 content, font size, colour and one of nine alignment anchors
// inside the object's rectangle. Its mesh has one quad (four vertices) per character of the
// content, line feeds included, in text order; every rebuild hands the mesh to the mesh effects
// on the same object, which may move vertices.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/scene/component.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextVertex {
  Vector3 position;  // in the text object's local units
  Vector2 uv;
  Color color;
};

struct TextMesh {
  std::vector<TextVertex> vertices;  // four per quad: top-left, top-right, bottom-right, bottom-left
  std::vector<char32_t> codepoints;  // the character of each quad
};

// Something that changes a text's mesh after every rebuild (letter spacing, for example).
class MeshEffect {
public:
  virtual ~MeshEffect() = default;
  virtual void ModifyMesh(TextMesh& mesh) = 0;
};

// Lays out a text into a mesh; backends with real fonts install their own for the current session
// (the game they draw), the default uses fixed advances (half the font size for ASCII, the full
// size for everything else).
using TextLayouter = std::function<void(const class Text&, TextMesh&)>;

class Text final : public Component {
public:
  std::string_view TypeName() const override { return "Text"; }
  std::unique_ptr<Component> Clone() const override;
  bool TakesPointerRays() const override { return raycastTarget; }

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // What the layouter lays out: the text, with the line breaks wrapping put in at its blanks.
  const std::string& shownText() const { return shown_; }
  // The size the glyphs are drawn at: the size set, or a smaller one that best fit chose at the
  // last rebuild.
  int fontSize() const { return font_size_; }
  int preferredFontSize() const { return preferred_size_; }
  void SetFontSize(int size);
  // Best fit: a text wider than its rectangle is laid out at the largest size that fits, down
  // to minSize (a node's number with more digits than the usual ones).
  bool bestFit = false;
  int minSize = 10;
  // Wrapping: a line wider than the rectangle is broken at its last blank that keeps it inside
  // (an equation, a sentence with blanks between its parts); with best fit, the size is lowered
  // until the wrapped lines fit the rectangle's height too.
  bool wrap = false;
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  Color color{0, 0, 0, 1};
  bool raycastTarget = false;
  float lineSpacing = 1.0f;

  // The mesh, rebuilt when the content, size or alignment changed since the last call.
  const TextMesh& Mesh();
  void MarkDirty() { dirty_ = true; }
  uint64_t rebuilds() const { return rebuilds_; }

  static void SetLayouter(TextLayouter layouter);
  static void DefaultLayout(const Text& text, TextMesh& mesh);

private:
  // Lays the mesh out at font_size_.
  void Layout();
  // The width and the height of the laid-out characters, in local units.
  float MeshWidth() const;
  float MeshHeight() const;
  // Lays the text out at font_size_, wrapped to `room` when wrapping is on.
  void LayoutWrapped(float room);
  // Whether the mesh lies inside the rectangle's width (and its height, for a wrapped text).
  bool MeshFits(Vector2 room) const;

  std::string text_;
  std::string shown_;
  int preferred_size_ = 32;
  int font_size_ = 32;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  TextMesh mesh_;
  bool dirty_ = true;
  uint64_t rebuilds_ = 0;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
