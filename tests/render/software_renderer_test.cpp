// The software renderer behind `shot`: pixels of tiny scenes at known points (placement, sprite
// orientation, blending, rotation, no seam on a quad's diagonal), text from real fonts, and
// the PNG written.
#include "backend/desktop/png.h"
#include "backend/headless/software_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "backend/headless/software_fonts.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {
using Px = std::array<uint8_t, 4>;

// Half of 255 may round either way.
MATCHER_P(Near, want, "") {
  for (size_t k = 0; k < 4; ++k)
    if (std::abs(int(arg[k]) - int(want[k])) > 1) return false;
  return true;
}

SceneObject& Box(SceneObject& parent, Vector2 pos, Vector2 size, Color color) {
  SceneObject& o = parent.AddChild("Box");
  o.transform().localPosition = {pos.x, pos.y, 0};
  o.transform().size = size;
  o.AddComponent<Image>().color = color;
  return o;
}

// A hair of a turn: the corners are no longer axis-aligned, so the quad takes the general
// (triangle) path, yet no pixel centre changes side.
constexpr float kHairTurn = 0.001f;

bool Upright(SceneObject& root) {
  DrawList list;
  list.Build(root);
  const DrawVertex* v = &list.vertices()[list.items().back().first_vertex];
  return v[0].position.y == v[1].position.y && v[0].position.x == v[3].position.x;
}

SoftwareRenderer Render(SceneObject& root, int size, SoftwareFonts* fonts = nullptr) {
  DrawList list;
  list.Build(root);
  SoftwareRenderer r(size, size, {float(size), float(size)});
  r.Clear({0, 0, 0, 1});
  r.Draw(list, fonts);
  return r;
}
}  // namespace

TEST(SoftwareRenderer, PlacesRectanglesAndBlendsTranslucentOnesOver) {
  SceneObject root;
  Box(root, {0, 0}, {10, 10}, {1, 0, 0, 1});           // pixels 5..14 of a 20 x 20 image
  Box(root, {5, 5}, {10, 10}, {0, 0, 1, 0.5f});        // up and to the right: pixels 10..19, 0..9
  SoftwareRenderer r = Render(root, 20);
  EXPECT_EQ(r.At(4, 4), (Px{0, 0, 0, 255}));
  EXPECT_EQ(r.At(5, 14), (Px{255, 0, 0, 255}));  // bottom-left pixel of the red square
  EXPECT_THAT(r.At(14, 5), Near(Px{128, 0, 128, 255}));  // where blue half covers red
  EXPECT_EQ(r.At(17, 2), (Px{0, 0, 128, 255}));   // blue over the black background
  EXPECT_EQ(r.At(15, 9), (Px{0, 0, 128, 255}));   // right of red, bottom row of blue
  EXPECT_EQ(r.At(15, 10), (Px{0, 0, 0, 255}));
  EXPECT_EQ(r.At(9, 9), (Px{255, 0, 0, 255}));    // just left of and below the blue square
}

TEST(SoftwareRenderer, SpriteShowsUprightAndTinted) {
  Sprite sprite;  // 2 x 2: red, green on the top row; blue, white below
  sprite.width = sprite.height = 2;
  sprite.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  SceneObject root;
  SceneObject& o = Box(root, {0, 0}, {20, 20}, {1, 1, 1, 1});
  o.GetComponent<Image>()->sprite = &sprite;
  SoftwareRenderer r = Render(root, 20);
  EXPECT_EQ(r.At(1, 1), (Px{255, 0, 0, 255}));
  EXPECT_EQ(r.At(18, 1), (Px{0, 255, 0, 255}));
  EXPECT_EQ(r.At(1, 18), (Px{0, 0, 255, 255}));
  EXPECT_EQ(r.At(18, 18), (Px{255, 255, 255, 255}));
  // Between texels the colours mix.
  Px mid = r.At(10, 1);
  EXPECT_GT(mid[0], 60);
  EXPECT_GT(mid[1], 60);

  o.GetComponent<Image>()->color = {1, 1, 1, 0.5f};
  r = Render(root, 20);
  EXPECT_EQ(r.At(18, 18), (Px{128, 128, 128, 255}));

  // Turned half round, and tinted: the texels go through the general path, upside down.
  o.transform().localRotation = 180;
  o.GetComponent<Image>()->color = {1, 1, 0, 1};
  r = Render(root, 20);
  EXPECT_EQ(r.At(1, 1), (Px{255, 255, 0, 255}));   // white texel, yellow tint
  EXPECT_EQ(r.At(18, 1), (Px{0, 0, 0, 255}));      // blue texel: nothing of it passes yellow
  EXPECT_EQ(r.At(1, 18), (Px{0, 255, 0, 255}));    // green
  EXPECT_EQ(r.At(18, 18), (Px{255, 0, 0, 255}));   // red
}

TEST(SoftwareRenderer, NineSlicedSpriteKeepsItsBorderAtAnySize) {
  // 3 x 3: a red ring of one texel around a green middle.
  Sprite sprite;
  sprite.width = sprite.height = 3;
  for (int i = 0; i < 9; ++i) {
    bool middle = i == 4;
    sprite.rgba.insert(sprite.rgba.end(), {uint8_t(middle ? 0 : 255), uint8_t(middle ? 255 : 0), 0, 255});
  }
  SceneObject root;
  SceneObject& o = Box(root, {0, 0}, {36, 20}, {1, 1, 1, 1});
  o.GetComponent<Image>()->sprite = &sprite;
  o.GetComponent<Image>()->slice = 4;  // four units of border for each texel of it
  for (float turn : {0.0f, 90.0f}) {
    o.transform().localRotation = turn;
    SoftwareRenderer r = Render(root, 40);
    // Upright the box spans x 2..37, y 10..29; turned a quarter, x 10..29, y 2..37.
    auto at = [&](int along, int across) { return turn == 0 ? r.At(along, across) : r.At(across, along); };
    // Filtering mixes a little of the neighbouring texel in, as on a graphics card.
    auto red = [](Px p) { return p[0] > 200 && p[1] < 50; };
    auto green = [](Px p) { return p[1] > 200 && p[0] < 50; };
    EXPECT_TRUE(red(at(3, 20))) << turn;    // the left border
    EXPECT_TRUE(red(at(20, 11))) << turn;   // the border along the long side
    EXPECT_TRUE(green(at(20, 20))) << turn;  // the stretched middle
    EXPECT_TRUE(green(at(9, 20))) << turn;   // just inside the border
  }
}

TEST(SoftwareRenderer, ASlightlyTurnedSpriteHasSmoothEdges) {
  // A band across a sprite of one texel by eight: clear, clear, white four, clear, clear. Drawn
  // 200 long and 16 high, turned one degree, as a link between two nodes almost level is.
  Sprite sprite;
  sprite.width = 1;
  sprite.height = 8;
  for (int j = 0; j < 8; ++j) sprite.rgba.insert(sprite.rgba.end(), {255, 255, 255, uint8_t(j >= 2 && j < 6 ? 255 : 0)});
  SceneObject root;
  SceneObject& o = Box(root, {0, 0}, {200, 16}, {1, 1, 1, 1});
  o.GetComponent<Image>()->sprite = &sprite;
  o.transform().localRotation = 1;
  SoftwareRenderer r = Render(root, 240);
  // Along each pixel row the band's edge comes a little nearer a pixel at a time: filtered, the
  // row brightens by a few levels a pixel, never in the steps of a whole pixel row.
  int steepest = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 41; x < 200; ++x) steepest = std::max(steepest, std::abs(int(r.At(x, y)[0]) - int(r.At(x - 1, y)[0])));
  EXPECT_LT(steepest, 32);
  EXPECT_GT(r.At(120, 120)[0], 250);  // the middle of the band is the sprite's white
}

TEST(SoftwareRenderer, ATurnedSpriteKeptFromAnEarlierFrameDrawsAsItDidMovedByWholePixels) {
  // A turned, tinted, translucent-edged sprite, as the board's links are: filtered once for its
  // turn and kept, it is drawn in the next frames from what was kept, wherever it moves by whole
  // pixels, and clipped at the picture's edge.
  Sprite sprite;
  sprite.width = 2;
  sprite.height = 4;
  for (int j = 0; j < 8; ++j) sprite.rgba.insert(sprite.rgba.end(), {uint8_t(40 * j), 200, 90, uint8_t(j < 2 ? 60 : 255)});
  SceneObject root;
  Box(root, {0, 0}, {96, 96}, {0.2f, 0.3f, 0.4f, 1});
  SceneObject& o = Box(root, {0, 0}, {60, 10}, {1, 0.5f, 1, 0.8f});
  o.GetComponent<Image>()->sprite = &sprite;
  o.transform().localRotation = 33;
  SoftwareRenderer r(96, 96, {96, 96});
  auto frame = [&](Vector2 at) {
    o.transform().localPosition = {at.x, at.y, 0};
    DrawList list;
    list.Build(root);
    r.Clear({0, 0, 0, 1});
    r.Draw(list, nullptr);
    return r.pixels();
  };
  const std::vector<uint8_t> first = frame({0, 0});
  EXPECT_EQ(frame({0, 0}), first) << "the kept copy draws what the first frame drew";
  const std::vector<uint8_t> moved = frame({7, -5});
  int differ = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const int sx = x - 7, sy = y - 5;  // y grows downwards on the picture
      if (sx < 0 || sy < 0 || sx >= 96 || sy >= 96) continue;
      for (int k = 0; k < 4; ++k)
        differ += moved[(size_t(y) * 96 + size_t(x)) * 4 + size_t(k)] != first[(size_t(sy) * 96 + size_t(sx)) * 4 + size_t(k)];
    }
  EXPECT_EQ(differ, 0) << "moved by whole pixels, the same pixels";
  SoftwareRenderer fresh = Render(root, 96);
  EXPECT_EQ(fresh.pixels(), moved) << "a renderer with nothing kept draws the same";
  // Turned on, and tinted anew, it is filtered again: as a renderer with nothing kept draws it.
  for (auto [turn, tint] : {std::pair{-20.0f, Color{1, 0.5f, 1, 0.8f}}, std::pair{-20.0f, Color{0.3f, 1, 1, 1}}}) {
    o.transform().localRotation = turn;
    o.GetComponent<Image>()->color = tint;
    const std::vector<uint8_t> drawn = frame({7, -5});
    EXPECT_EQ(Render(root, 96).pixels(), drawn) << turn;
  }
  const std::vector<uint8_t> edge = frame({40, 30});  // half of it off the picture
  EXPECT_EQ(Render(root, 96).pixels(), edge);
}

// Scene values may be any float: quads far larger than the screen or far off it, turned or not,
// with a sprite squeezed to nothing, draw what falls on the screen and nothing else (and the
// sanitizer build checks that no coordinate overflows the integer it becomes).
TEST(SoftwareRenderer, QuadsOfAnySizeDrawOnlyWhatFallsOnTheScreen) {
  Sprite sprite;
  sprite.width = sprite.height = 2;
  sprite.rgba.assign(16, 255);
  struct Case {
    const char* name;
    Vector2 pos, size;
    float rotation;
    bool with_sprite;
    bool covers;  // the whole 20 x 20 image shows the box; otherwise none of it does
  };
  const float huge = 3e38f;
  const Case cases[] = {
      {"larger than the screen", {0, 0}, {huge, huge}, 0, false, true},
      {"larger than the screen, turned", {0, 0}, {1e30f, 1e30f}, 30, false, true},
      {"a sprite larger than the screen", {0, 0}, {huge, huge}, 0, true, true},
      {"far to the right", {huge, 0}, {10, 10}, 0, false, false},
      {"far off and turned", {-huge, huge}, {1e30f, 10}, 45, true, false},
      {"a sprite squeezed to nothing", {0, 0}, {1e-30f, 20}, 0, true, false},
      {"a turned sprite squeezed to nothing", {0, 0}, {1e-30f, 20}, 10, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject root;
    SceneObject& o = Box(root, c.pos, c.size, {1, 0, 0, 1});
    o.transform().localRotation = c.rotation;
    if (c.with_sprite) o.GetComponent<Image>()->sprite = &sprite;
    SoftwareRenderer r = Render(root, 20);
    const Px want = c.covers ? Px{255, 0, 0, 255} : Px{0, 0, 0, 255};
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {10, 10}, {0, 19}, {19, 19}}) EXPECT_EQ(r.At(x, y), want) << x << "," << y;
  }
}

TEST(SoftwareRenderer, RotatedQuadIsADiamondWithoutASeam) {
  SceneObject root;
  SceneObject& o = Box(root, {0, 0}, {20, 20}, {1, 1, 1, 0.5f});
  o.transform().localRotation = 45;  // corners at distance 14.1 along the axes
  SoftwareRenderer r = Render(root, 40);
  const Px inside{128, 128, 128, 255}, outside{0, 0, 0, 255};
  EXPECT_EQ(r.At(20, 20), inside);
  EXPECT_EQ(r.At(20 + 12, 20), inside);   // along an axis, within the corner's reach
  EXPECT_EQ(r.At(20, 20 - 12), inside);
  EXPECT_EQ(r.At(20 + 9, 20 - 9), outside);  // along a diagonal, past the edge at 7.1 + 7.1
  EXPECT_EQ(r.At(2, 2), outside);
  // Every pixel is one of the two colours: none drawn twice where the triangles meet.
  std::set<Px> seen;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) seen.insert(r.At(x, y));
  EXPECT_EQ(seen, (std::set<Px>{inside, outside}));
}

// Upright quads have their own fast paths (row fills for plain rectangles, runs of a sprite
// copy); each must draw what the general path draws, at the image's edges too.
TEST(SoftwareRenderer, UprightFastPathsDrawWhatTheGeneralPathDraws) {
  Sprite sprite;  // 4 x 4: opaque, transparent and translucent texels side by side
  sprite.width = sprite.height = 4;
  for (int i = 0; i < 16; ++i) {
    const uint8_t alpha[4] = {255, 0, 120, 255};
    sprite.rgba.insert(sprite.rgba.end(), {uint8_t(60 * (i % 4)), uint8_t(200 - 10 * i), uint8_t(15 * i), alpha[(i + i / 4) % 4]});
  }
  struct Case {
    Vector2 pos, size;
    Color color;
    bool textured;
  };
  const Case cases[] = {
      {{0.3f, 0.2f}, {17.4f, 9.6f}, {0.9f, 0.3f, 0.1f, 1}, false},     // opaque fill
      {{-1.7f, 2.3f}, {11.2f, 13.3f}, {0.2f, 0.6f, 1, 0.45f}, false},  // blended fill
      {{-12.3f, 8.2f}, {20.6f, 12.4f}, {0.5f, 1, 0.5f, 1}, false},     // off the left and top
      {{12.2f, -11.2f}, {20.6f, 12.4f}, {1, 1, 1, 0.7f}, false},       // off the right and bottom
      {{0.2f, 0.3f}, {16, 16}, {1, 1, 1, 1}, true},                    // sprite, untinted
      {{0.2f, 0.3f}, {24, 12}, {1, 0.5f, 0.25f, 1}, true},             // tinted, stretched
      {{-1.8f, 0.3f}, {16, 20}, {0.3f, 0.9f, 1, 0.6f}, true},          // tinted and translucent
      {{-13.8f, 5.3f}, {16, 16}, {1, 1, 1, 1}, true},                  // off the left
      {{12.2f, -9.7f}, {16, 16}, {0.8f, 0.8f, 0.2f, 1}, true},         // off the right and bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.pos.x << "," << c.pos.y << " textured " << c.textured);
    SceneObject root;
    // Something below to blend over: two colours side by side.
    Box(root, {-10, 0}, {20, 40}, {0.1f, 0.2f, 0.7f, 1});
    Box(root, {10, 0}, {20, 40}, {0.8f, 0.7f, 0.1f, 1});
    SceneObject& o = Box(root, c.pos, c.size, c.color);
    if (c.textured) o.GetComponent<Image>()->sprite = &sprite;
    ASSERT_TRUE(Upright(root));
    SoftwareRenderer fast = Render(root, 40);
    o.transform().localRotation = kHairTurn;
    ASSERT_FALSE(Upright(root));
    SoftwareRenderer general = Render(root, 40);
    int drawn = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        ASSERT_THAT(fast.At(x, y), Near(general.At(x, y))) << x << "," << y;
        drawn += fast.At(x, y) != (x < 20 ? Px{26, 51, 179, 255} : Px{204, 179, 26, 255});
      }
    EXPECT_GT(drawn, 20);  // the quad did show
  }
}

TEST(SoftwareRenderer, SpriteTexelsShownAtTheirOwnSizeAreExact) {
  // One row of 8: opaque, transparent and translucent texels in runs; drawn texel for pixel over
  // grey, whole and cut by the image's left and right edges, with and without a tint.
  Sprite sprite;
  sprite.width = 8, sprite.height = 1;
  const uint8_t texels[8][4] = {{255, 0, 0, 255},   {0, 255, 0, 255}, {9, 9, 9, 0},       {0, 0, 255, 128},
                                {255, 255, 255, 255}, {0, 0, 0, 0},   {255, 255, 255, 64}, {0, 0, 255, 255}};
  for (const auto& t : texels) sprite.rgba.insert(sprite.rgba.end(), t, t + 4);
  const Color tints[] = {{1, 1, 1, 1}, {1, 0.5f, 0, 1}, {1, 1, 1, 0.5f}, {0.2f, 0.4f, 0.6f, 0.8f}};
  for (Color tint : tints)
    for (float left : {2.0f, -3.0f, 7.0f}) {  // pixel column of the first texel in a 12-wide image
      SCOPED_TRACE(testing::Message() << "tint " << tint.r << "," << tint.g << "," << tint.b << "," << tint.a << " at " << left);
      SceneObject root;
      Box(root, {0, 0}, {12, 4}, {0.5f, 0.5f, 0.5f, 1});
      SceneObject& o = Box(root, {left + 4 - 6, 0.5f}, {8, 1}, tint);  // row 1
      o.GetComponent<Image>()->sprite = &sprite;
      DrawList list;
      list.Build(root);
      SoftwareRenderer r(12, 4, {12, 4});
      r.Clear({0, 0, 0, 1});
      r.Draw(list, nullptr);
      for (int x = 0; x < 12; ++x) {
        const int i = x - int(left);
        double want[4] = {128, 128, 128, 255};
        if (i >= 0 && i < 8) {
          const double a = texels[i][3] / 255.0 * tint.a;
          const double c[3] = {texels[i][0] * tint.r, texels[i][1] * tint.g, texels[i][2] * tint.b};
          for (int k = 0; k < 3; ++k) want[k] = c[k] * a + want[k] * (1 - a);
        }
        const Px got = r.At(x, 1);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[size_t(k)], want[k], 2.0) << "column " << x << " channel " << k;
      }
    }
}

// Drawing starts at the last opaque quad that covers the whole image, and the clear is only
// written when something below can show.
TEST(SoftwareRenderer, OnlyAWholeOpaqueCoverHidesWhatIsBelow) {
  Sprite holed;  // 4 x 4 opaque blue but for a transparent bottom-right texel
  holed.width = holed.height = 4;
  for (int i = 0; i < 16; ++i) holed.rgba.insert(holed.rgba.end(), {0, 0, 255, uint8_t(i == 15 ? 0 : 255)});
  Sprite solid = holed;
  solid.rgba[63] = 255;
  struct Case {
    const char* what;
    Vector2 size;
    Color color;
    const Sprite* sprite;
    Px top_left, bottom_right;  // pixels (0, 0) and (19, 19) of a 20 x 20 image
  };
  // Below the cover: a red clear, a green square over the bottom-right quarter.
  const Case cases[] = {
      {"opaque plain cover", {20, 20}, {1, 1, 1, 1}, nullptr, {255, 255, 255, 255}, {255, 255, 255, 255}},
      {"translucent cover", {20, 20}, {1, 1, 1, 0.5f}, nullptr, {255, 128, 128, 255}, {128, 255, 128, 255}},
      {"a row short at both ends", {20, 18}, {1, 1, 1, 1}, nullptr, {255, 0, 0, 255}, {0, 255, 0, 255}},
      {"opaque sprite", {20, 20}, {1, 1, 1, 1}, &solid, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {"sprite with a hole", {20, 20}, {1, 1, 1, 1}, &holed, {0, 0, 255, 255}, {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject root;
    Box(root, {5, -5}, {10, 10}, {0, 1, 0, 1});
    SceneObject& cover = Box(root, {0, 0}, c.size, c.color);
    cover.GetComponent<Image>()->sprite = c.sprite;
    DrawList list;
    list.Build(root);
    SoftwareRenderer r(20, 20, {20, 20});
    r.Clear({1, 0, 0, 1});
    r.Draw(list, nullptr);
    EXPECT_THAT(r.At(0, 0), Near(c.top_left));
    EXPECT_THAT(r.At(19, 19), Near(c.bottom_right));
    // Cleared again and drawn with nothing: the clear colour, as the pixels and as At.
    r.Clear({0, 0, 1, 1});
    EXPECT_EQ(r.At(3, 3), (Px{0, 0, 255, 255}));
    r.Clear({0, 1, 0, 1});
    EXPECT_EQ(r.pixels()[1], 255);
    EXPECT_EQ(r.pixels()[0], 0);
  }
}

TEST(SoftwareRenderer, TextGlyphsComeFromTheFontChain) {
  SoftwareFonts& fonts = SoftwareFonts::Shared();
  if (fonts.empty()) GTEST_SKIP() << "no text font on this machine";
  // Latin from the first font, CJK through the fallback: both have ink.
  EXPECT_GT(fonts.Rasterise(U'7', 32).width, 0);
  EXPECT_GT(fonts.Rasterise(U'关', 32).width, 0);

  InstallSoftwareTextLayouter();
  SceneObject root;
  SceneObject& label = root.AddChild("Label");
  label.transform().size = {60, 40};
  auto& text = label.AddComponent<Text>();
  text.SetText("88");
  text.SetFontSize(30);
  text.color = {1, 1, 1, 1};
  SoftwareRenderer r = Render(root, 100, &fonts);
  Text::SetLayouter(nullptr);
  int lit = 0, lit_outside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      if (r.At(x, y)[0] < 128) continue;
      bool in_rect = x >= 20 && x < 80 && y >= 30 && y < 70;
      (in_rect ? lit : lit_outside)++;
    }
  EXPECT_GT(lit, 60);  // two eights of 30 pixels are well over this
  EXPECT_EQ(lit_outside, 0);
  // The glyphs sit side by side: the left half and the right half of the text both have ink.
  auto column_lit = [&](int x0, int x1) {
    for (int y = 30; y < 70; ++y)
      for (int x = x0; x < x1; ++x)
        if (r.At(x, y)[0] >= 128) return true;
    return false;
  };
  EXPECT_TRUE(column_lit(30, 50));
  EXPECT_TRUE(column_lit(50, 70));
}

TEST(SoftwareRenderer, ScreenshotIsAPngOfTheReferenceSize) {
  SceneObject root;
  Box(root, {-100, 0}, {100, 100}, {0, 1, 0, 1});
  auto file = std::filesystem::temp_directory_path() / "numpath_render_test_shot.png";
  const Result<> written = WriteScreenshot(root, {360, 640}, file.string());
  ASSERT_TRUE(written) << written.error();
  auto png = Png::Read(file);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 360);
  EXPECT_EQ(png->height, 640);
  auto at = [&](int x, int y) {
    const uint8_t* p = &png->rgba[(size_t(y) * 360 + size_t(x)) * 4];
    return Px{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(80, 320), (Px{0, 255, 0, 255}));  // the box spans x 30..129 around the left
  EXPECT_EQ(at(180, 320), (Px{0, 0, 0, 255}));
  std::filesystem::remove(file);

  // An unwritable place is reported, not crashed on.
  const Result<> refused = WriteScreenshot(root, {36, 64}, "/nonexistent-dir/x/shot.png");
  EXPECT_FALSE(refused);
  EXPECT_FALSE(refused.error().empty());
}
