// The game's screens in the real window, drawn by SDL's software renderer (the window's default)
// at many window sizes, odd ones and a letterboxed one among them: no nine-sliced box shows a
// seam at the joins of its pieces. The seams are looked for as the headless renderer's test does.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_driver.h"
#include "backend/sdl/sdl_app.h"
#include "render/seam_finder.h"
#include "runtime/core/debug.h"
#include "runtime/loop/runtime.h"
#include "runtime/resources/sprite.h"
#include "runtime/scene/image.h"
#include "window_test_app.h"

namespace {
using window_test::Steps;

// Sets the window to `size`, waits for the back buffer to follow (a few frames late) and
// captures the next frame.
void CaptureAtSize(SdlApp& app, SDL_Point size) {
  SDL_SetWindowSize(app.window(), size.x, size.y);
  for (int i = 0; i < 60 && app.letterbox().scale != Letterbox::Fit({float(size.x), float(size.y)}, {720, 1280}).scale; ++i)
    Steps(app, 1);
  Steps(app, 3);
  app.CaptureNextFrame();
  Steps(app, 1);
}
}  // namespace

TEST(GameWindow, NoScreenShowsASeamAtAnyWindowSize) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (CTest runs this under xvfb-run)";
  Debug::SetEcho(false);
  RegisterHeadlessDriverCommands();
  LogCapture log;
  SessionOptions options;
  options.assets = NUMPATH_SOURCE_DIR "/tests/data/game";
  options.data_dir = testing::TempDir() + "numpath-window-seams-" + std::to_string(::getpid());
  GameSession session(options);
  ASSERT_TRUE(session.Start());
  SdlApp app(session.runtime());
  ASSERT_NO_FATAL_FAILURE(window_test::Open(app));
  StringDriverOutput printed;
  Driver driver(session, printed, log);
  FixedStepFrames frames(session.runtime());
  const std::pair<const char*, const char*> screens[] = {
      {"tier choice", "frames 2"},
      {"level list", "click Choice_Hard/Easy\nframes 2"},
      {"board with a path", "level 1\nenter 1\nenter 2\nframes 2"},
      {"dialog", "click Fight/Close\nframes 2"},
      {"win", "click Tips/Hint/Cancel\ndrag 1 2 3 4\nframes 2"},
  };
  const SDL_Point sizes[] = {{540, 960}, {541, 963}, {719, 1279}, {800, 600}, {361, 641}};
  for (const auto& [screen, commands] : screens) {
    std::istringstream lines(commands);
    for (std::string line; std::getline(lines, line);) driver.RunLine(line, frames);
    ASSERT_FALSE(driver.failed()) << screen << ": " << printed.str();
    for (SDL_Point size : sizes) {
      CaptureAtSize(app, size);
      ASSERT_EQ(app.captureWidth(), size.x) << screen;
      ASSERT_EQ(app.captureHeight(), size.y) << screen;
      std::vector<seams::Seam> found =
          seams::Find(app.shownList(), {app.capture(), app.captureWidth(), app.captureHeight()}, app.shownLetterbox());
      EXPECT_TRUE(found.empty()) << screen << " at " << size.x << "x" << size.y << ": " << found.size() << " seam pixels, the first at "
                                 << found[0].x << "," << found[0].y << " in the box at " << found[0].box_x << "," << found[0].box_y;
    }
  }
}

// A sprite turned a little, as a link between two nodes almost level is, drawn by the window's
// software renderer: filtered, not with the nearest texel. Along a pixel row (a column, for one
// almost upright) its edge brightens by a few levels a pixel, never in the jump of a whole
// texel; and across it the band's white and its red stripe lie where the turned (or mirrored)
// rectangle puts them, to half a pixel. A new tint shows at once.
TEST(GameWindow, ATurnedSpriteIsSmoothAtAnyWindowSize) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (CTest runs this under xvfb-run)";
  // A band across a sprite one texel by eight: clear, clear, red, white three, clear, clear.
  Sprite band;
  band.width = 1;
  band.height = 8;
  for (int j = 0; j < 8; ++j) {
    const uint8_t a = j >= 2 && j < 6 ? 255 : 0, g = j == 2 ? 0 : 255;
    band.rgba.insert(band.rgba.end(), {255, g, g, a});
  }
  // The middles of the white (texels 3 to 5) and of the red (texel 2) from the band's middle
  // line, in scene units down the sprite (a texel is three units).
  const double stripes[2] = {1.5, -4.5};
  struct Case {
    float degrees;
    bool mirrored;
  };
  const Case cases[] = {{1.5f, false}, {-3, false}, {178, false}, {88.5f, false}, {-3, true}};
  const SDL_Point sizes[] = {{540, 960}, {1280, 720}, {541, 963}};
  for (const auto& [degrees, mirrored] : cases) {
    Runtime runtime;
    SceneObject& bg = runtime.root().AddChild("BG");
    bg.transform().size = {720, 1280};
    bg.AddComponent<Image>().color = {0.1f, 0.1f, 0.2f, 1};
    SceneObject& o = runtime.root().AddChild("Band");
    o.transform().size = {480, 24};
    o.transform().localRotation = degrees;
    if (mirrored) o.transform().localScale = {1, -1, 1};
    auto& image = o.AddComponent<Image>();
    image.sprite = &band;
    image.color = {1, 1, 1, 1};
    SdlApp app(runtime);
    ASSERT_NO_FATAL_FAILURE(window_test::Open(app));
    for (SDL_Point size : sizes) {
      const std::string where = std::to_string(degrees) + " degrees" + (mirrored ? " mirrored" : "") + " at " + std::to_string(size.x) +
                                "x" + std::to_string(size.y);
      CaptureAtSize(app, size);
      ASSERT_EQ(app.captureWidth(), size.x) << where;
      ASSERT_EQ(app.captureHeight(), size.y) << where;
      const Letterbox box = app.shownLetterbox();
      auto at = [&](int x, int y) { return &app.capture()[(size_t(y) * size_t(size.x) + size_t(x)) * 4]; };
      // The band's middle in output pixels, the way along it and the way down the sprite.
      const double turn = degrees * 3.14159265358979 / 180;
      const double mx = box.offset.x + 360.0 * box.scale, my = box.offset.y + 640.0 * box.scale;
      const double along[2] = {std::cos(turn), -std::sin(turn)};
      const double down[2] = {std::sin(turn) * (mirrored ? -1 : 1), std::cos(turn) * (mirrored ? -1 : 1)};
      const bool level = std::abs(along[0]) > 0.7;
      const int cx = int(mx), cy = int(my), half = int(120 * box.scale), across = int(30 * box.scale);
      // Steps along the middle half of the band's length.
      int steepest = 0;
      for (int a = -across; a <= across; ++a)
        for (int d = -half + 1; d <= half; ++d) {
          const uint8_t* p = level ? at(cx + d, cy + a) : at(cx + a, cy + d);
          const uint8_t* q = level ? at(cx + d - 1, cy + a) : at(cx + a, cy + d - 1);
          for (int k = 0; k < 3; ++k) steepest = std::max(steepest, std::abs(int(p[k]) - int(q[k])));
        }
      EXPECT_LT(steepest, 24) << where;
      // At each step along it, across it: the middle of the light and of the red, against where
      // the stripes' middle lines cross that pixel column (row).
      double farthest = 0;
      for (int d = -half; d <= half; ++d) {
        double weight[2] = {}, moment[2] = {};  // white, red
        for (int a = -across; a <= across; ++a) {
          const uint8_t* p = level ? at(cx + d, cy + a) : at(cx + a, cy + d);
          const double white = std::max(0, int(p[1]) - 26), red = std::max(0, int(p[0]) - int(p[1]));
          weight[0] += white;
          moment[0] += white * a;
          weight[1] += red;
          moment[1] += red * a;
        }
        for (int m = 0; m < 2; ++m) {
          ASSERT_GT(weight[m], 0) << where << ": no band " << d << " pixels from its middle";
          // The stripe's line: middle + t along + s down; where it crosses the centre of pixel
          // column cx + d (row cy + d), in pixels from the centre of pixel row cy (column cx).
          const double s = stripes[m] * box.scale;
          const double ox = mx + s * down[0], oy = my + s * down[1];
          const double expected = level ? oy + (cx + d + 0.5 - ox) / along[0] * along[1] - (cy + 0.5)
                                        : ox + (cy + d + 0.5 - oy) / along[1] * along[0] - (cx + 0.5);
          farthest = std::max(farthest, std::abs(moment[m] / weight[m] - expected));
        }
      }
      // Half clear and cyan: the middle of the white is half the background's, half cyan.
      image.color = {0, 1, 1, 0.5f};
      Steps(app, 1);
      app.CaptureNextFrame();
      Steps(app, 1);
      image.color = {1, 1, 1, 1};
      const double s = stripes[0] * box.scale;
      const uint8_t* middle = at(int(mx + s * down[0]), int(my + s * down[1]));
      EXPECT_NEAR(middle[0], 13, 12) << where;
      EXPECT_NEAR(middle[1], 140, 12) << where;
      EXPECT_NEAR(middle[2], 153, 12) << where;
      EXPECT_LT(farthest, 0.5) << where << ": the band lies off its place";
    }
  }
}
