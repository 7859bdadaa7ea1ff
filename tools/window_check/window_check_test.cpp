// The game window for real, in a virtual display: a click and a touch pushed into SDL's event
// queue reach a button through the letterbox, the frame read back shows the scene where it
// should be with bars beside it, text has ink, sources get channels of their own, the music is
// streamed, what the game copies reaches the clipboard, and without a display the program says so
// and fails.
#include <gtest/gtest.h>

#include <set>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "backend/desktop/desktop_platform.h"
#include "backend/desktop/png.h"
#include "backend/sdl/sdl_app.h"
#include "backend/sdl/sdl_audio_output.h"
#include "runtime/input/pointer_input.h"
#include "runtime/platform/clipboard.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/button.h"
#include "runtime/scene/image.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/text.h"
#include "window_test_app.h"

namespace {
struct Scene {
  Runtime runtime;
  SceneObject* button = nullptr;
  int clicks = 0;
  Scene() {
    SceneObject& bg = runtime.root().AddChild("BG");
    bg.transform().size = {720, 1280};
    bg.AddComponent<Image>().color = {0.2f, 0.4f, 0.8f, 1};
    button = &runtime.root().AddChild("Button");
    button->transform().localPosition = {0, -300, 0};
    button->transform().size = {300, 120};
    button->AddComponent<Image>().color = {1, 0, 0, 1};
    button->AddComponent<Button>().AddListener([this] { ++clicks; });
    SceneObject& label = runtime.root().AddChild("Label");
    label.transform().localPosition = {0, 300, 0};
    label.transform().size = {600, 100};
    auto& text = label.AddComponent<Text>();
    text.SetText("Easy 简单 123");
    text.SetFontSize(64);
    text.color = {1, 1, 1, 1};
  }
};

// Window points of a world position (the virtual display has one pixel per point).
SDL_Point WindowPoint(const SdlApp& app, Vector3 world, Vector2 reference) {
  Vector2 out = app.letterbox().ToOutput(WorldToScreen(world, reference));
  return {int(out.x), int(out.y)};
}

std::array<uint8_t, 4> At(const SdlApp& app, int x, int y) {
  const uint8_t* p = &app.capture()[(size_t(y) * size_t(app.captureWidth()) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

using window_test::Steps;
}  // namespace

// What the game copies (the daily board's share line) is on the desktop's clipboard while the
// window is open; once it is closed the game only keeps it.
TEST(Window, TheGamesCopiesGoToTheDesktopsClipboard) {
  Scene scene;
  {
    SdlApp app(scene.runtime);
    ASSERT_NO_FATAL_FAILURE(window_test::Open(app));
    const std::string line = "numpath 2026-12-25 ✓ 1:23 🔥5";
    EXPECT_TRUE(Clipboard::Copy(line));
    char* text = SDL_GetClipboardText();
    EXPECT_EQ(std::string(text ? text : ""), line);
    SDL_free(text);
  }
  EXPECT_TRUE(Clipboard::Copy("after the window"));
  EXPECT_EQ(Clipboard::LastCopied(), "after the window");
}

TEST(Window, ClickAndTouchReachTheButtonThroughTheLetterbox) {
  Scene scene;
  SdlApp app(scene.runtime);
  ASSERT_NO_FATAL_FAILURE(window_test::Open(app));
  // Wider than the scene: bars left and right.
  SDL_SetWindowSize(app.window(), 800, 960);
  for (int i = 0; i < 30 && app.letterbox().offset.x < 1; ++i) Steps(app, 1);
  Letterbox box = app.letterbox();
  EXPECT_NEAR(box.scale, 0.75f, 1e-3);
  EXPECT_NEAR(box.offset.x, 130, 1);

  SDL_Point p = WindowPoint(app, scene.button->transform().WorldCenter(), scene.runtime.referenceSize());
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = p.x;
  e.button.y = p.y;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  Steps(app, 2);
  EXPECT_EQ(scene.clicks, 1);

  // A press on the bar beside the scene does not reach the button in line with it.
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.x = 20;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  Steps(app, 2);
  EXPECT_EQ(scene.clicks, 1);

  // The first finger is the primary pointer; touch positions are fractions of the window.
  SDL_Event t{};
  t.type = SDL_FINGERDOWN;
  t.tfinger.fingerId = 7;
  t.tfinger.x = float(p.x) / 800;
  t.tfinger.y = float(p.y) / 960;
  SDL_PushEvent(&t);
  t.type = SDL_FINGERUP;
  SDL_PushEvent(&t);
  Steps(app, 2);
  EXPECT_EQ(scene.clicks, 2);
  EXPECT_TRUE(scene.runtime.input().PrimaryReleasedThisFrame() || !scene.runtime.input().PrimaryIsDown());
}

TEST(Window, FrameReadBackShowsTheSceneInTheLetterbox) {
  Scene scene;
  SdlApp app(scene.runtime);
  ASSERT_NO_FATAL_FAILURE(window_test::Open(app));
  SDL_SetWindowSize(app.window(), 800, 960);
  for (int i = 0; i < 30 && app.letterbox().offset.x < 1; ++i) Steps(app, 1);
  Steps(app, 10);  // the back buffer follows a resize a few frames late
  app.CaptureNextFrame();
  Steps(app, 1);
  ASSERT_EQ(app.captureWidth(), 800);
  ASSERT_EQ(app.captureHeight(), 960);
  const Result<> shot = Png::Write(NUMPATH_WINDOW_SHOT, app.captureWidth(), app.captureHeight(), app.capture());
  EXPECT_TRUE(shot) << shot.error();

  auto near = [](std::array<uint8_t, 4> got, std::array<int, 3> want) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(int(got[size_t(k)]) - want[size_t(k)]) > 3) return false;
    return true;
  };
  EXPECT_TRUE(near(At(app, 20, 480), {0, 0, 0}));    // the bar
  EXPECT_TRUE(near(At(app, 780, 480), {0, 0, 0}));
  EXPECT_TRUE(near(At(app, 140, 20), {51, 102, 204}));  // the background just inside the scene
  EXPECT_TRUE(near(At(app, 660, 940), {51, 102, 204}));
  SDL_Point b = WindowPoint(app, scene.button->transform().WorldCenter(), scene.runtime.referenceSize());
  EXPECT_TRUE(near(At(app, b.x, b.y), {255, 0, 0}));
  // The label has white ink inside its rectangle (600 x 100 reference pixels at y 300).
  SDL_Point lt = WindowPoint(app, {-300, 350, 0}, scene.runtime.referenceSize());
  SDL_Point rb = WindowPoint(app, {300, 250, 0}, scene.runtime.referenceSize());
  int white = 0;
  for (int y = lt.y; y < rb.y; ++y)
    for (int x = lt.x; x < rb.x; ++x)
      if (near(At(app, x, y), {255, 255, 255})) ++white;
  EXPECT_GT(white, 200);
}

TEST(Window, SmallTextKeepsItsThinStrokesAtTheDefaultWindowSize) {
  // Hyphens of small text at three quarters' scale are about a pixel thin; at the many places
  // in and between pixels that a few lines of them take, every one shows ink.
  Scene scene;
  SceneObject& label = *scene.runtime.root().Find("Label");
  label.transform().size = {700, 400};
  Text& text = *label.GetComponent<Text>();
  text.SetFontSize(13);
  text.SetText("- - - - - - - - - - - -\n - - - - - - - - - - - -\n  - - - - - - - - - - - -\n   - - - - - - - - - - - -");
  SdlApp app(scene.runtime);
  ASSERT_NO_FATAL_FAILURE(window_test::Open(app));
  SDL_SetWindowSize(app.window(), 540, 960);
  Steps(app, 10);
  app.CaptureNextFrame();
  Steps(app, 1);
  ASSERT_EQ(app.captureWidth(), 540);
  const TextMesh& mesh = text.Mesh();
  const Vector3 at = label.transform().WorldCenter();
  int hyphens = 0, faint = 0;
  for (size_t q = 0; q < mesh.codepoints.size(); ++q) {
    if (mesh.codepoints[q] != U'-') continue;
    ++hyphens;
    const Vector3& a = mesh.vertices[q * 4].position;
    const Vector3& c = mesh.vertices[q * 4 + 2].position;
    SDL_Point p0 = WindowPoint(app, {at.x + std::min(a.x, c.x), at.y + std::max(a.y, c.y), 0}, scene.runtime.referenceSize());
    SDL_Point p1 = WindowPoint(app, {at.x + std::max(a.x, c.x), at.y + std::min(a.y, c.y), 0}, scene.runtime.referenceSize());
    int ink = 0;  // the brightest pixel in the glyph's box and one pixel around it
    for (int y = p0.y - 1; y <= p1.y + 1; ++y)
      for (int x = p0.x - 1; x <= p1.x + 1; ++x) ink = std::max(ink, int(At(app, x, y)[0]));
    if (ink < 51 + 100) ++faint;  // the background's red is 51, the ink's 255
  }
  EXPECT_EQ(hyphens, 48);
  EXPECT_EQ(faint, 0) << "of " << hyphens << " hyphens";
}

TEST(Window, ARunOfTextKeepsOneBaselineAndOneGlyphSizeAtEveryWindowSize) {
  // Letters that sit flat on the baseline, and capitals of one height: in every window, every
  // one's ink ends on the same row, and every capital's ink is as tall as the others'.
  Scene scene;
  SceneObject& label = *scene.runtime.root().Find("Label");
  Text& text = *label.GetComponent<Text>();
  text.SetFontSize(30);
  text.SetText("HELIKTEHLIxzrnmHEL");
  SdlApp app(scene.runtime);
  ASSERT_NO_FATAL_FAILURE(window_test::Open(app));
  for (const SDL_Point size : {SDL_Point{540, 960}, SDL_Point{1000, 560}, SDL_Point{390, 844}, SDL_Point{611, 1093}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    SDL_SetWindowSize(app.window(), size.x, size.y);
    Steps(app, 10);
    app.CaptureNextFrame();
    Steps(app, 1);
    const TextMesh& mesh = text.Mesh();
    const Vector3 at = label.transform().WorldCenter();
    std::set<int> bottoms, cap_heights;
    for (size_t q = 0; q < mesh.codepoints.size(); ++q) {
      const Vector3& a = mesh.vertices[q * 4].position;
      const Vector3& c = mesh.vertices[q * 4 + 2].position;
      SDL_Point p0 = WindowPoint(app, {at.x + std::min(a.x, c.x), at.y + std::max(a.y, c.y), 0}, scene.runtime.referenceSize());
      SDL_Point p1 = WindowPoint(app, {at.x + std::max(a.x, c.x), at.y + std::min(a.y, c.y), 0}, scene.runtime.referenceSize());
      // The glyph's inked rows, ink being over half way from the background's blue to white,
      // inside its box's columns (clear of its neighbours' edges).
      int top = -1, bottom = -1;
      for (int y = p0.y - 3; y <= p1.y + 3; ++y)
        for (int x = p0.x; x <= std::max(p0.x, p1.x - 1); ++x)
          if (At(app, x, y)[0] > (51 + 255) / 2) {
            if (top < 0) top = y;
            bottom = y;
            break;
          }
      ASSERT_GE(top, 0) << "no ink in glyph " << q;
      bottoms.insert(bottom);
      if (mesh.codepoints[q] >= U'A' && mesh.codepoints[q] <= U'Z') cap_heights.insert(bottom - top);
    }
    EXPECT_EQ(bottoms.size(), 1u) << "the glyphs end on rows " << *bottoms.begin() << " to " << *bottoms.rbegin();
    EXPECT_EQ(cap_heights.size(), 1u) << "capitals " << *cap_heights.begin() << " to " << *cap_heights.rbegin() << " pixels tall";
  }
}

TEST(Window, AStillSceneIsNotDrawnAgainButAChangeIs) {
  Scene scene;
  SdlApp app(scene.runtime);
  ASSERT_NO_FATAL_FAILURE(window_test::Open(app));
  Steps(app, 40);  // past the frames drawn anyway after the window appeared
  const uint64_t drawn = app.framesDrawn();
  Steps(app, 20);
  EXPECT_EQ(app.framesDrawn(), drawn);
  scene.button->GetComponent<Image>()->color = {0, 1, 0, 1};
  Steps(app, 1);
  EXPECT_EQ(app.framesDrawn(), drawn + 1);
  // And what was drawn is the change.
  app.CaptureNextFrame();
  Steps(app, 1);
  SDL_Point b = WindowPoint(app, scene.button->transform().WorldCenter(), scene.runtime.referenceSize());
  EXPECT_EQ(At(app, b.x, b.y)[1], 255);
  EXPECT_EQ(At(app, b.x, b.y)[0], 0);
}

TEST(Window, TextsAreLaidOutWithTheWindowsFontsWhileItIsOpen) {
  Scene scene;
  Text& text = *scene.runtime.root().Find("Label")->GetComponent<Text>();
  const float default_advance = text.Mesh().vertices[1].position.x - text.Mesh().vertices[0].position.x;
  SdlApp app(scene.runtime);
  ASSERT_NO_FATAL_FAILURE(window_test::Open(app));
  const TextMesh& mesh = text.Mesh();
  // "Easy 简单 123": eleven characters, eleven quads, in order.
  ASSERT_EQ(mesh.codepoints.size(), 11u);
  EXPECT_EQ(mesh.codepoints[5], U'简');
  // Real glyph boxes rather than the default fixed cells, advancing left to right.
  const float e_width = mesh.vertices[1].position.x - mesh.vertices[0].position.x;
  EXPECT_GT(e_width, 0);
  EXPECT_NE(e_width, default_advance);
  for (size_t q = 1; q < mesh.codepoints.size(); ++q)
    EXPECT_GE(mesh.vertices[q * 4].position.x, mesh.vertices[(q - 1) * 4].position.x) << "quad " << q;
  app.Close();
  // Closed: the fonts are gone, and texts are back on the default layout.
  EXPECT_FLOAT_EQ(text.Mesh().vertices[1].position.x - text.Mesh().vertices[0].position.x, default_advance);
}

TEST(Window, EverySourcePlaysOnAChannelOfItsOwnAndPausesUnderAVideo) {
  Resources::SetRoot(std::string(NUMPATH_SOURCE_DIR) + "/assets");
  const AudioClip* click = Resources::LoadClip("Audios/点击");
  ASSERT_NE(click, nullptr);
  Runtime runtime;
  SdlAudioOutput audio;
  if (!audio.available()) GTEST_SKIP() << "no audio driver, not even the dummy one";
  runtime.SetAudioOutput(&audio);
  auto& a = runtime.root().AddChild("A").AddComponent<AudioSource>();
  auto& b = runtime.root().AddChild("B").AddComponent<AudioSource>();
  a.clip = b.clip = click;
  a.loop = true;
  a.Play();
  b.Play();
  EXPECT_GE(audio.ChannelOf(a), 0);
  EXPECT_NE(audio.ChannelOf(a), audio.ChannelOf(b));
  EXPECT_TRUE(Mix_Playing(audio.ChannelOf(a)));
  EXPECT_TRUE(Mix_Playing(audio.ChannelOf(b)));
  // SDL_mixer marks a channel paused with the time of the pause, so a pause in the first
  // millisecond of SDL's clock (this check run on its own) would not show.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  a.Pause();
  EXPECT_TRUE(Mix_Paused(audio.ChannelOf(a)));
  a.UnPause();
  EXPECT_FALSE(Mix_Paused(audio.ChannelOf(a)));
  b.Stop();
  EXPECT_FALSE(Mix_Playing(audio.ChannelOf(b)));
  // A video in front of the game takes the sound; its channel pauses and goes on after.
  runtime.PauseUnder(runtime.root().AddChild("Cover"));
  EXPECT_TRUE(Mix_Paused(audio.ChannelOf(a)));
  runtime.Resume();
  EXPECT_FALSE(Mix_Paused(audio.ChannelOf(a)));
  EXPECT_TRUE(Mix_Playing(audio.ChannelOf(a)));
  runtime.SetAudioOutput(nullptr);
}

// The window plays a clip from the bytes the device gives for its file (a phone's from its app
// package), the music stream too, not by opening the file itself.
TEST(Window, SoundsAreReadThroughTheDevice) {
  struct Noting final : DesktopPlatform {
    std::set<std::string> read;
    FileRead ReadGameFile(const std::filesystem::path& file, size_t max_bytes) override {
      read.insert(file.string());
      return DesktopPlatform::ReadGameFile(file, max_bytes);
    }
  };
  auto made = std::make_unique<Noting>();
  Noting& device = *made;
  Platform::Install(std::move(made));
  Resources::SetRoot(std::string(NUMPATH_SOURCE_DIR) + "/assets");
  const AudioClip* music = Resources::LoadClip("Audios/背景音乐");
  const AudioClip* click = Resources::LoadClip("Audios/点击");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(click, nullptr);
  Runtime runtime;
  SdlAudioOutput audio;
  if (!audio.available()) GTEST_SKIP() << "no audio driver, not even the dummy one";
  runtime.SetAudioOutput(&audio);
  auto& source = runtime.root().AddChild("Music").AddComponent<AudioSource>();
  auto& effect = runtime.root().AddChild("Effect").AddComponent<AudioSource>();
  source.clip = music;
  effect.clip = click;
  EXPECT_FALSE(device.read.count(click->file.string()));
  source.Play();
  effect.Play();
  EXPECT_TRUE(device.read.count(music->file.string()));
  EXPECT_TRUE(device.read.count(click->file.string()));
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_TRUE(Mix_Playing(audio.ChannelOf(effect)));
  runtime.SetAudioOutput(nullptr);
}

TEST(Window, TheMusicIsStreamedNotHeldDecodedAndPausesUnderAVideo) {
  Resources::SetRoot(std::string(NUMPATH_SOURCE_DIR) + "/assets");
  const AudioClip* music = Resources::LoadClip("Audios/背景音乐");
  const AudioClip* click = Resources::LoadClip("Audios/点击");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(click, nullptr);
  Runtime runtime;
  SdlAudioOutput audio;
  if (!audio.available()) GTEST_SKIP() << "no audio driver, not even the dummy one";
  runtime.SetAudioOutput(&audio);
  auto& source = runtime.root().AddChild("Music").AddComponent<AudioSource>();
  auto& effect = runtime.root().AddChild("Effect").AddComponent<AudioSource>();
  source.clip = music;
  source.loop = true;
  source.Play();
  effect.clip = click;
  effect.Play();
  EXPECT_TRUE(audio.Streams(source));
  EXPECT_FALSE(audio.Streams(effect));
  EXPECT_EQ(audio.ChannelOf(source), -1);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_TRUE(Mix_Playing(audio.ChannelOf(effect)));
  // Only the click is held decoded; the music, decoded whole, would be far more.
  Mix_Chunk* whole = Mix_LoadWAV(music->file.string().c_str());
  ASSERT_NE(whole, nullptr);
  std::printf("figure: decoded sound held with the music playing %zu bytes (the music decoded whole: %u bytes)\n",
              audio.DecodedBytes(), whole->alen);
  EXPECT_LT(audio.DecodedBytes(), whole->alen / 20);
  Mix_FreeChunk(whole);
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  source.Pause();
  EXPECT_TRUE(Mix_PausedMusic());
  source.UnPause();
  EXPECT_FALSE(Mix_PausedMusic());
  runtime.PauseUnder(runtime.root().AddChild("Cover"));
  EXPECT_TRUE(Mix_PausedMusic());
  runtime.Resume();
  EXPECT_FALSE(Mix_PausedMusic());
  // A second source that asks for the stream while the first holds it plays on a channel.
  auto& second = runtime.root().AddChild("Second").AddComponent<AudioSource>();
  second.clip = music;
  second.Play();
  EXPECT_FALSE(audio.Streams(second));
  EXPECT_GE(audio.ChannelOf(second), 0);
  second.Stop();
  source.Stop();
  EXPECT_FALSE(Mix_PlayingMusic());
  runtime.SetAudioOutput(nullptr);
}

TEST(Window, WithoutADisplayItSaysSoAndFails) {
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  Runtime runtime;
  testing::internal::CaptureStderr();
  WindowOptions options;
  options.max_frames = 3;  // should it open after all, it does not run on
  int status = RunWindowed(runtime, options);
  std::string err = testing::internal::GetCapturedStderr();
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  EXPECT_NE(status, 0);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
}
