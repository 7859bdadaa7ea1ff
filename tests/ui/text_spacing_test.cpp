// Letter spacing on UI texts: where each character's quad ends up for each alignment, which
// pieces of a text count as lines, when the mesh is left alone, and how scene files set it up.

#include "game/ui/text_spacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/debug.h"
#include "runtime/scene/scene_loader.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {

// The mesh of a text laid out by the current layouter, with no effect on it.
TextMesh PlainMesh(const std::string& content, TextAnchor anchor) {
  SceneObject o("Plain");
  Text& t = o.AddComponent<Text>();
  t.SetText(content);
  t.SetAlignment(anchor);
  return t.Mesh();
}

TextMesh SpacedMesh(const std::string& content, TextAnchor anchor, float spacing) {
  SceneObject o("Spaced");
  Text& t = o.AddComponent<Text>();
  o.AddComponent<TextSpacing>().Spacing = spacing;
  t.SetText(content);
  t.SetAlignment(anchor);
  return t.Mesh();
}

// Every corner of quad q sits `shifts[q]` to the right of where the layout put it; nothing else
// of any vertex changed.
void ExpectShifted(const TextMesh& plain, const TextMesh& spaced, const std::vector<float>& shifts) {
  ASSERT_EQ(plain.vertices.size(), 4 * shifts.size());
  ASSERT_EQ(spaced.vertices.size(), plain.vertices.size());
  for (size_t v = 0; v < plain.vertices.size(); ++v) {
    const TextVertex& a = plain.vertices[v];
    const TextVertex& b = spaced.vertices[v];
    SCOPED_TRACE("quad " + std::to_string(v / 4) + " corner " + std::to_string(v % 4));
    EXPECT_FLOAT_EQ(b.position.x - a.position.x, shifts[v / 4]);
    EXPECT_EQ(b.position.y, a.position.y);
    EXPECT_EQ(b.position.z, a.position.z);
    EXPECT_EQ(b.uv.x, a.uv.x);
    EXPECT_EQ(b.uv.y, a.uv.y);
    EXPECT_EQ(b.color.r, a.color.r);
    EXPECT_EQ(b.color.a, a.color.a);
  }
}

struct Case {
  const char* what;
  std::string content;
  TextAnchor anchor;
  float spacing;
  std::vector<float> shifts;  // per quad, in multiples of the spacing
};

TEST(TextSpacingShifts, EachCharacterMovesByItsPlaceInItsLine) {
  const TextAnchor L = TextAnchor::UpperLeft, C = TextAnchor::MiddleCenter, R = TextAnchor::LowerRight;
  const std::vector<Case> cases = {
      {"one line, left", "abc", L, 3, {0, 1, 2}},
      {"one line, left from the middle row", "abc", TextAnchor::MiddleLeft, 3, {0, 1, 2}},
      // A lone line is one slot wider than its text, so it sits half a step left when centred
      // and a whole step left when right-aligned.
      {"one line, centred", "abc", C, 3, {-1.5f, -0.5f, 0.5f}},
      {"one line, centred from the top row", "abc", TextAnchor::UpperCenter, 3, {-1.5f, -0.5f, 0.5f}},
      {"one line, right", "abc", R, 3, {-3, -2, -1}},
      {"one line, right from the top row", "abc", TextAnchor::UpperRight, 3, {-3, -2, -1}},
      {"two lines, left", "ab\ncde", L, 3, {0, 1, 2, 0, 1, 2}},
      {"two lines, centred", "ab\ncde", C, 3, {-0.5f, 0.5f, 1.5f, -1, 0, 1}},
      {"two lines, right", "ab\ncde", R, 3, {-1, 0, 1, -2, -1, 0}},
      {"three lines, centred", "a\nbc\nd", C, 2, {0, 1, -0.5f, 0.5f, 1.5f, 0}},
      {"three lines, right", "a\nbc\nd", R, 2, {0, 1, -1, 0, 1, 0}},
      {"empty first line, centred", "\nab", C, 2, {0.5f, -0.5f, 0.5f}},
      {"zero spacing", "ab\ncde", C, 0, {0, 0, 0, 0, 0, 0}},
      {"negative spacing pulls together", "abc", C, -2, {-1.5f, -0.5f, 0.5f}},
      {"negative spacing, two lines right", "ab\ncde", R, -2, {-1, 0, 1, -2, -1, 0}},
      // The empty last line covers no slot; the first line is measured as in a longer text.
      {"ending in a line feed, centred", "ab\n", C, 3, {-0.5f, 0.5f, 1.5f}},
      {"ending in a line feed, right", "ab\n", R, 3, {-1, 0, 1}},
      {"carriage return is a character", "ab\rcd", L, 3, {0, 1, 2, 3, 4}},
      {"carriage return before a line feed, centred", "ab\r\ncd", C, 3, {-1, 0, 1, 2, -0.5f, 0.5f}},
      {"wide characters count once each", "数字", C, 4, {-1, 0}},
      {"wide characters in two lines, right", "数\n字学", R, 4, {0, 1, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> shifts;
    for (float s : c.shifts) shifts.push_back(s * c.spacing);
    ExpectShifted(PlainMesh(c.content, c.anchor), SpacedMesh(c.content, c.anchor, c.spacing), shifts);
  }
}

TEST(TextSpacingShifts, LeftAlignedCharactersSitOneAdvancePlusSpacingApart) {
  // The default layout starts a left-aligned line at the rectangle's left edge (-50) and
  // advances ASCII characters by half the font size (16).
  TextMesh m = SpacedMesh("abc", TextAnchor::UpperLeft, 10);
  ASSERT_EQ(m.vertices.size(), 12u);
  const float left[] = {-50, -24, 2};
  for (size_t q = 0; q < 3; ++q) {
    EXPECT_FLOAT_EQ(m.vertices[4 * q].position.x, left[q]);
    EXPECT_FLOAT_EQ(m.vertices[4 * q + 1].position.x, left[q] + 16);
    EXPECT_FLOAT_EQ(m.vertices[4 * q + 2].position.x, left[q] + 16);
    EXPECT_FLOAT_EQ(m.vertices[4 * q + 3].position.x, left[q]);
  }
}

TEST(TextSpacingShifts, WrappedRowsAreOneLine) {
  // A layouter that wraps after every three characters, as a real font layout does in a
  // narrow rectangle: the rows are not lines, only line feeds make lines.
  Text::SetLayouter([](const Text& text, TextMesh& mesh) {
    std::u32string cps = DecodeUtf8(text.text());
    for (size_t i = 0; i < cps.size(); ++i) {
      float x = float(i % 3) * 20, y = -float(i / 3) * 40;
      mesh.vertices.push_back({{x, y, 0}, {0, 0}, text.color});
      mesh.vertices.push_back({{x + 20, y, 0}, {1, 0}, text.color});
      mesh.vertices.push_back({{x + 20, y - 40, 0}, {1, 1}, text.color});
      mesh.vertices.push_back({{x, y - 40, 0}, {0, 1}, text.color});
      mesh.codepoints.push_back(cps[i]);
    }
  });
  TextMesh plain_left = PlainMesh("abcdef", TextAnchor::UpperLeft);
  TextMesh spaced_left = SpacedMesh("abcdef", TextAnchor::UpperLeft, 2);
  TextMesh plain_right = PlainMesh("abcdef", TextAnchor::UpperRight);
  TextMesh spaced_right = SpacedMesh("abcdef", TextAnchor::UpperRight, 2);
  Text::SetLayouter(nullptr);
  ExpectShifted(plain_left, spaced_left, {0, 2, 4, 6, 8, 10});
  ExpectShifted(plain_right, spaced_right, {-12, -10, -8, -6, -4, -2});
}

TEST(TextSpacingLeavesMeshAlone, WhenInactiveEmptyOrWithoutText) {
  LogCapture log;
  Debug::SetEcho(false);

  {
    SCOPED_TRACE("effect disabled");
    SceneObject o;
    Text& t = o.AddComponent<Text>();
    o.AddComponent<TextSpacing>().enabled = false;
    t.SetText("ab\ncde");
    ExpectShifted(PlainMesh("ab\ncde", TextAnchor::MiddleCenter), t.Mesh(), {0, 0, 0, 0, 0, 0});
  }
  {
    SCOPED_TRACE("parent inactive");
    SceneObject parent;
    SceneObject& o = parent.AddChild("Title");
    Text& t = o.AddComponent<Text>();
    o.AddComponent<TextSpacing>().Spacing = 5;
    t.SetText("abc");
    parent.SetActive(false);
    ExpectShifted(PlainMesh("abc", TextAnchor::MiddleCenter), t.Mesh(), {0, 0, 0});
  }
  {
    SCOPED_TRACE("empty text");
    SceneObject o;
    Text& t = o.AddComponent<Text>();
    o.AddComponent<TextSpacing>().Spacing = 5;
    t.SetText("");
    EXPECT_TRUE(t.Mesh().vertices.empty());
  }
  EXPECT_TRUE(log.Take().empty());

  {
    SCOPED_TRACE("no text component");
    SceneObject o;
    TextSpacing& effect = o.AddComponent<TextSpacing>();
    effect.Spacing = 5;
    TextMesh mesh = PlainMesh("abc", TextAnchor::UpperLeft);
    const TextMesh before = mesh;
    effect.ModifyMesh(mesh);
    ExpectShifted(before, mesh, {0, 0, 0});
    auto lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "Missing Text component");
  }
}

TEST(TextSpacingLeavesMeshAlone, IndicesPastTheMeshAreSkipped) {
  // A mesh with fewer quads than the text has characters (a font without some glyphs), and one
  // ending in a partial quad: the quads that are there move, the rest is untouched.
  SceneObject o;
  Text& t = o.AddComponent<Text>();
  TextSpacing& effect = o.AddComponent<TextSpacing>();
  effect.Spacing = 3;
  t.SetAlignment(TextAnchor::LowerRight);
  t.SetText("ab\ncde");
  TextMesh full = PlainMesh("ab\ncde", TextAnchor::LowerRight);

  TextMesh mesh = full;
  mesh.vertices.resize(8 + 2);
  effect.ModifyMesh(mesh);
  ASSERT_EQ(mesh.vertices.size(), 10u);
  for (size_t v = 0; v < 8; ++v) EXPECT_FLOAT_EQ(mesh.vertices[v].position.x - full.vertices[v].position.x, v < 4 ? -3 : 0);
  for (size_t v = 8; v < 10; ++v) EXPECT_EQ(mesh.vertices[v].position.x, full.vertices[v].position.x);
}

TEST(TextSpacingRebuilds, ChangingTheSpacingRebuildsTheMesh) {
  SceneObject o;
  Text& t = o.AddComponent<Text>();
  TextSpacing& effect = o.AddComponent<TextSpacing>();
  EXPECT_EQ(effect.Spacing, 1.0f);
  t.SetText("abc");
  t.SetAlignment(TextAnchor::UpperLeft);
  const TextMesh plain = PlainMesh("abc", TextAnchor::UpperLeft);
  ExpectShifted(plain, t.Mesh(), {0, 1, 2});

  // Nothing changed: the frame handler leaves the mesh as it is.
  const uint64_t built = t.rebuilds();
  effect.OnFrame();
  t.Mesh();
  EXPECT_EQ(t.rebuilds(), built);

  effect.SetSpacing(4);
  ExpectShifted(plain, t.Mesh(), {0, 4, 8});

  // A direct write to the field shows once the frame handler has run.
  effect.Spacing = -1;
  effect.OnFrame();
  ExpectShifted(plain, t.Mesh(), {0, -1, -2});

  // A mesh built while the effect was off is refreshed when it is on again.
  effect.enabled = false;
  t.MarkDirty();
  ExpectShifted(plain, t.Mesh(), {0, 0, 0});
  effect.enabled = true;
  effect.OnFrame();
  ExpectShifted(plain, t.Mesh(), {0, -1, -2});
}

TEST(TextSpacingInScenes, SceneFilesPutTheEffectOnATextByName) {
  RegisterTextSpacing();
  struct SceneCase {
    const char* what;
    const char* effect;
    float spacing;
  };
  for (const SceneCase& c : {SceneCase{"with a spacing", R"({"type":"UI/Effects/TextSpacing","spacing":4})", 4},
                             SceneCase{"without one", R"({"type":"UI/Effects/TextSpacing"})", 1}}) {
    SCOPED_TRACE(c.what);
    SceneObject root;
    std::string scene = std::string(R"({"name":"Title","components":[)") + c.effect +
                        R"(,{"type":"Text","text":"abc","align":"UpperLeft"}]})";
    SceneLoadResult r = LoadScene(scene, root);
    ASSERT_TRUE(r.ok()) << r.error();
    SceneObject* title = root.Find("Title");
    ASSERT_NE(title, nullptr);
    TextSpacing* effect = title->GetComponent<TextSpacing>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Spacing, c.spacing);
    ExpectShifted(PlainMesh("abc", TextAnchor::UpperLeft), title->GetComponent<Text>()->Mesh(),
                  {0, c.spacing, 2 * c.spacing});
  }

  for (const char* spacing : {"\"wide\"", "1e300"}) {
    SceneObject root;
    SceneLoadResult bad = LoadScene(std::string(R"({"name":"Title","components":[{"type":"UI/Effects/TextSpacing","spacing":)") +
                                        spacing + "}]}",
                                    root);
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("spacing: expected a number"), std::string::npos) << bad.error();
    EXPECT_EQ(root.Find("Title"), nullptr);
  }
}

}  // namespace
