// Text layout from font metrics: a quad per character including line feeds, in text order,
// glyph boxes at the pen on the baseline, and the nine alignment anchors; mesh effects see the
// laid-out positions.
#include "runtime/scene/glyph_layout.h"

#include <gtest/gtest.h>

#include "runtime/scene/scene_object.h"

namespace {
// Every glyph advances 10 and inks [1, 9] x [-2, 8] around the pen; wide characters advance 20.
class FixedMetrics final : public GlyphMetrics {
public:
  LineMetrics Line(int) override { return {10, -4, 16}; }
  GlyphBox Glyph(char32_t c, int) override {
    float adv = c < 0x80 ? 10.0f : 20.0f;
    return {adv, 1, adv - 1, 8, -2};
  }
};

struct Laid {
  SceneObject object{"Label"};
  Text* text;
  TextMesh mesh;
  Laid(const char* content, TextAnchor anchor) {
    object.transform().size = {100, 60};  // local rect x -50..50, y -30..30
    text = &object.AddComponent<Text>();
    text->SetText(content);
    text->SetAlignment(anchor);
    FixedMetrics m;
    LayoutGlyphs(*text, mesh, m);
  }
  Vector3 TopLeft(size_t quad) const { return mesh.vertices[quad * 4].position; }
  Vector3 BottomRight(size_t quad) const { return mesh.vertices[quad * 4 + 2].position; }
};
}  // namespace

TEST(GlyphLayout, OneQuadPerCharacterLineFeedsIncludedInTextOrder) {
  Laid l("ab\n中", TextAnchor::UpperLeft);
  ASSERT_EQ(l.mesh.vertices.size(), 16u);
  EXPECT_EQ(l.mesh.codepoints, (std::vector<char32_t>{U'a', U'b', U'\n', U'中'}));
  // Glyph boxes at the pen: first line's baseline is the top minus the ascent (30 - 10).
  EXPECT_EQ(l.TopLeft(0), (Vector3{-49, 28, 0}));
  EXPECT_EQ(l.BottomRight(0), (Vector3{-41, 18, 0}));
  EXPECT_EQ(l.TopLeft(1).x, -39);
  // The line feed covers nothing, at the end of its line.
  EXPECT_EQ(l.TopLeft(2).x, -30);
  EXPECT_EQ(l.BottomRight(2).x, -30);
  // The next line starts again at the left, one line height lower.
  EXPECT_EQ(l.TopLeft(3), (Vector3{-49, 12, 0}));
  EXPECT_EQ(l.BottomRight(3).x, -31);
  EXPECT_EQ(l.mesh.vertices[13].uv, (Vector2{1, 0}));
}

TEST(GlyphLayout, NineAnchorsPlaceTheBlockInTheRectangle) {
  // "ab" is 20 wide; one line's block is ascent - descent = 14 high.
  struct Case {
    TextAnchor anchor;
    float left;      // pen start of the line
    float baseline;  // of the line
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, -50, 20},    {TextAnchor::UpperCenter, -10, 20},  {TextAnchor::UpperRight, 30, 20},
      {TextAnchor::MiddleLeft, -50, -3},   {TextAnchor::MiddleCenter, -10, -3}, {TextAnchor::MiddleRight, 30, -3},
      {TextAnchor::LowerLeft, -50, -26},   {TextAnchor::LowerCenter, -10, -26}, {TextAnchor::LowerRight, 30, -26},
  };
  for (const Case& c : cases) {
    Laid l("ab", c.anchor);
    ASSERT_EQ(l.mesh.codepoints.size(), 2u);
    EXPECT_FLOAT_EQ(l.TopLeft(0).x, c.left + 1) << int(c.anchor);
    EXPECT_FLOAT_EQ(l.TopLeft(0).y, c.baseline + 8) << int(c.anchor);
    EXPECT_FLOAT_EQ(l.BottomRight(1).x, c.left + 19) << int(c.anchor);
  }
}

TEST(GlyphLayout, MeshEffectsSeeTheLaidOutPositions) {
  struct Spread final : Component, MeshEffect {
    std::string_view TypeName() const override { return "Spread"; }
    std::vector<float> seen;
    void ModifyMesh(TextMesh& mesh) override {
      for (size_t q = 0; q < mesh.codepoints.size(); ++q) {
        seen.push_back(mesh.vertices[q * 4].position.x);
        for (int k = 0; k < 4; ++k) mesh.vertices[q * 4 + size_t(k)].position.x += float(q) * 5;
      }
    }
  };
  FixedMetrics metrics;
  Text::SetLayouter([&](const Text& t, TextMesh& m) { LayoutGlyphs(t, m, metrics); });
  SceneObject o("Label");
  o.transform().size = {100, 60};
  auto& text = o.AddComponent<Text>();
  auto& spread = o.AddComponent<Spread>();
  text.SetText("12");
  text.SetAlignment(TextAnchor::MiddleLeft);
  const TextMesh& mesh = text.Mesh();
  Text::SetLayouter(nullptr);
  EXPECT_EQ(spread.seen, (std::vector<float>{-49, -39}));
  EXPECT_EQ(mesh.vertices[4].position.x, -34);
}
