// Benchmarks of drawing: the draw list of a 500-object scene (part of the one-frame budget of
// 0.17 ms), and whole frames through the software renderer at 720 x 1280: a crowded synthetic
// board and the shipped game's own screens.
#include <benchmark/benchmark.h>

#include <cmath>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/game_session.h"
#include "app/headless_driver.h"
#include "backend/headless/software_fonts.h"
#include "backend/headless/software_renderer.h"
#include "game/board/reade_data.h"
#include "game/flow/game_mgr.h"
#include "runtime/core/debug.h"
#if NUMPATH_HAVE_SDL
#include <chrono>
#include <cstdlib>

#include "backend/sdl/sdl_app.h"
#include "backend/sdl/sdl_scene_renderer.h"
#endif
#include "runtime/scene/animator.h"
#include "runtime/scene/draw_list.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {
// 500 objects: 50 turned panels of 9 children (images and two-digit texts), every fifth panel
// under an animator that fades it.
void Build500(SceneObject& root) {
  SceneObject& canvas = root.AddChild("Canvas");
  for (int p = 0; p < 50; ++p) {
    SceneObject& panel = canvas.AddChild("Panel" + std::to_string(p));
    panel.transform().localRotation = float(p * 7);
    panel.transform().localPosition = {float(p % 5) * 120 - 240, float(p / 5) * 110 - 500, 0};
    panel.AddComponent<Image>();
    if (p % 5 == 0) panel.AddComponent<Animator>().keys = {{0, 0.5f, 4}};
    for (int c = 0; c < 9; ++c) {
      SceneObject& child = panel.AddChild("Child" + std::to_string(c));
      child.transform().localPosition = {float(c * 10), float(c * 4), 0};
      child.transform().size = {30, 30};
      if (c % 3 == 0) child.AddComponent<Text>().SetText(std::to_string(10 + c));
      else child.AddComponent<Image>().color = {0.5f, 0.7f, 0.2f, 1};
    }
  }
}

void BM_DrawList500Objects(benchmark::State& state) {
  SceneObject root;
  root.transform().size = {720, 1280};
  Build500(root);
  DrawList list;
  list.Build(root);  // meshes built and storage grown once, as in a running game
  for (auto _ : state) {
    list.Build(root);
    benchmark::DoNotOptimize(list.items().data());
  }
  state.counters["items"] = double(list.items().size());
}
BENCHMARK(BM_DrawList500Objects);

// A board as the game shows one: a full-screen background, 36 nodes (sprite, ring, number),
// 60 connecting lines turned and stretched, and a header of texts.
void BuildBoard(SceneObject& root, Sprite& node, Sprite& line) {
  SceneObject& bg = root.AddChild("BG");
  bg.transform().size = {720, 1280};
  bg.AddComponent<Image>().color = {0.95f, 0.92f, 0.85f, 1};
  for (int i = 0; i < 60; ++i) {
    SceneObject& l = root.AddChild("Line");
    l.transform().size = {12, 130};
    l.transform().localPosition = {float(i % 6) * 110 - 275, float(i / 6) * 90 - 400, 0};
    l.transform().localRotation = float(i * 37 % 180);
    auto& im = l.AddComponent<Image>();
    im.sprite = &line;
    im.color = {0.9f, 0.5f, 0.1f, 1};
  }
  for (int i = 0; i < 36; ++i) {
    SceneObject& n = root.AddChild("Node");
    n.transform().size = {96, 96};
    n.transform().localPosition = {float(i % 6) * 110 - 275, float(i / 6) * 150 - 380, 0};
    n.AddComponent<Image>().sprite = &node;
    SceneObject& count = n.AddChild("Count");
    count.transform().size = {96, 96};
    auto& t = count.AddComponent<Text>();
    t.SetText(std::to_string(i * 7 % 100));
    t.SetFontSize(36);
    t.color = {0.1f, 0.1f, 0.2f, 1};
  }
  SceneObject& title = root.AddChild("Title");
  title.transform().localPosition = {0, 560, 0};
  title.transform().size = {700, 80};
  title.AddComponent<Text>().SetText("Level 12  Target 24");
}

Sprite Disc(int size) {
  Sprite s;
  s.width = s.height = size;
  s.rgba.resize(size_t(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = float(x) - float(size) / 2 + 0.5f, dy = float(y) - float(size) / 2 + 0.5f;
      uint8_t* p = &s.rgba[size_t((y * size + x) * 4)];
      p[0] = 240, p[1] = 240, p[2] = 250;
      p[3] = std::sqrt(dx * dx + dy * dy) < float(size) / 2 - 1 ? 255 : 0;
    }
  return s;
}

void BM_SoftwareFrameOfABoard(benchmark::State& state) {
  Debug::SetEcho(false);
  InstallSoftwareTextLayouter();
  Sprite node = Disc(128), line = Disc(16);
  SceneObject root;
  root.transform().size = {720, 1280};
  BuildBoard(root, node, line);
  SoftwareFonts& fonts = SoftwareFonts::Shared();
  DrawList list;
  SoftwareRenderer renderer(720, 1280, {720, 1280});
  for (auto _ : state) {
    list.Build(root);
    renderer.Clear({0, 0, 0, 1});
    renderer.Draw(list, &fonts);
    benchmark::DoNotOptimize(renderer.pixels().data());
  }
  Text::SetLayouter(nullptr);
}
BENCHMARK(BM_SoftwareFrameOfABoard)->Unit(benchmark::kMillisecond);

// The shipped game's own screens, reached through the headless driver as a player would:
// the tier choice (0), the easy level list (1) and the first easy board (2).
void BM_SoftwareFrameOfAGameScreen(benchmark::State& state) {
  Debug::SetEcho(false);
  static const char* const kScripts[] = {"frames 10\n", "frames 10\nclick Choice_Hard/Easy\nframes 60\n",
                                         "frames 10\nclick Choice_Hard/Easy\nframes 60\nlevel 1\nframes 60\n"};
  const std::string data = "/tmp/numpath-bench-render";
  std::filesystem::remove_all(data);
  SessionOptions options;
  options.assets = NUMPATH_SOURCE_DIR "/assets";
  options.data_dir = data;
  GameSession session(options);
  if (!session.Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  RegisterHeadlessDriverCommands();
  LogCapture log;
  StringDriverOutput out;
  FixedStepFrames frames(session.runtime());
  Driver driver(session, out, log);
  InstallSoftwareTextLayouter(&session.runtime().root());
  std::istringstream script(kScripts[state.range(0)]);
  if (RunDriverScript(driver, script, frames) != 0) {
    state.SkipWithError(("the driver failed: " + out.str()).c_str());
    return;
  }
  SoftwareFonts& fonts = SoftwareFonts::Shared();
  DrawList list;
  SoftwareRenderer renderer(720, 1280, {720, 1280});
  for (auto _ : state) {
    list.Build(session.runtime().root());
    renderer.Clear({0, 0, 0, 1});
    renderer.Draw(list, &fonts);
    benchmark::DoNotOptimize(renderer.pixels().data());
  }
  state.counters["items"] = double(list.items().size());
  Text::SetLayouter(nullptr);
}
BENCHMARK(BM_SoftwareFrameOfAGameScreen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The largest shipped board (the first with the most nodes) laid out by the game's own board
// loading with its chapter's scale and offset, the play screens shown, every link drawn.
struct LargestBoard {
  std::unique_ptr<GameSession> session;
  GameMgr* mgr = nullptr;
  std::string error;  // why there is none

  LargestBoard() {
    Debug::SetEcho(false);
    SessionOptions options;
    options.assets = NUMPATH_SOURCE_DIR "/assets";
    options.data_dir = "/tmp/numpath-bench-render-board";
    std::filesystem::remove_all(options.data_dir);
    session = std::make_unique<GameSession>(options);
    if (!session->Start()) {
      error = "the game did not start";
      return;
    }
    session->runtime().Frame(1.0 / 60);
    GameMgr* game = session->ControllerObject().GetComponent<GameMgr>();
    const Chaper* chaper = nullptr;
    size_t most = 0;
    for (const Chaper& c : game->Chapters())
      if (auto d = ReadeData::ReadeJson<Details>(c.detail_id); d && d->simple_detail.size() > most) {
        most = d->simple_detail.size();
        chaper = &c;
      }
    if (!chaper) {
      error = "no board in the chapter table";
      return;
    }
    game->scale = chaper->scale;
    game->offset_x = chaper->offset_x;
    game->offset_y = chaper->offset_y;
    game->StartRoutine("InitElements", game->InitElements(chaper->detail_id));
    game->Fight_info->SetActive(true);
    game->Fight_Game_info->SetActive(true);
    game->Choice_Hard_info->SetActive(false);
    game->isStarGame = true;
    for (int i = 0; i < 60; ++i) session->runtime().Frame(1.0 / 60);
    mgr = game;
  }
  Runtime& runtime() { return session->runtime(); }
};

// The frame the one-millisecond budget is about, through the headless renderer.
void BM_SoftwareFrameOfTheLargestBoard(benchmark::State& state) {
  LargestBoard board;
  if (!board.mgr) return state.SkipWithError(board.error.c_str());
  InstallSoftwareTextLayouter(&board.runtime().root());
  SoftwareFonts& fonts = SoftwareFonts::Shared();
  DrawList list;
  SoftwareRenderer renderer(720, 1280, {720, 1280});
  for (auto _ : state) {
    list.Build(board.runtime().root());
    renderer.Clear({0, 0, 0, 1});
    renderer.Draw(list, &fonts);
    benchmark::DoNotOptimize(renderer.pixels().data());
  }
  state.counters["items"] = double(list.items().size());
  state.counters["nodes"] = double(board.mgr->element_gos_used.size());
  Text::SetLayouter(nullptr);
}
BENCHMARK(BM_SoftwareFrameOfTheLargestBoard)->Unit(benchmark::kMillisecond);
#if NUMPATH_HAVE_SDL
// The same frame as the window draws it with SDL's software renderer (its default), here into
// a surface of 720 x 1280 and with boxes for text: the sprites' textures, the nine-sliced
// pieces and the links, each a turned copy that SDL scales, turns and filters.
void BM_WindowSoftwareFrameOfTheLargestBoard(benchmark::State& state) {
  LargestBoard board;
  if (!board.mgr) return state.SkipWithError(board.error.c_str());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!sdl) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  {
    SdlSceneRenderer renderer(sdl, nullptr);
    const Letterbox box = Letterbox::Fit({720, 1280}, {720, 1280});
    DrawList list;
    // The first frame makes every texture, the links' turned copies among them.
    const auto start = std::chrono::steady_clock::now();
    list.Build(board.runtime().root());
    renderer.Draw(list, box);
    SDL_RenderFlush(sdl);
    state.counters["first_frame_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) {
      list.Build(board.runtime().root());
      renderer.Draw(list, box);
      SDL_RenderFlush(sdl);
      benchmark::DoNotOptimize(surface->pixels);
    }
    state.counters["items"] = double(list.items().size());
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_WindowSoftwareFrameOfTheLargestBoard)->Unit(benchmark::kMillisecond);
#endif
#if NUMPATH_HAVE_SDL
// From nothing to the game's first frame on screen in the window: the session (scene, tables,
// save), the window, renderer, fonts and sound, and the first frame drawn and presented. Needs a
// display (xvfb-run -a works); without one it reports why and skips.
void BM_WindowedStartToFirstPresentedFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  Debug::SetEcho(false);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    SessionOptions options;
    options.assets = NUMPATH_SOURCE_DIR "/assets";
    options.data_dir = "/tmp/numpath-bench-window";
    GameSession session(options);
    session.Start();
    SdlApp app(session.runtime());
    if (const Result<> opened = app.Open(WindowOptions{}); !opened) {
      state.SkipWithError(opened.error().c_str());
      return;
    }
    app.Step();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.counters["open_to_present_ms"] = app.firstPresentSeconds() * 1000;
    app.Close();
  }
}
BENCHMARK(BM_WindowedStartToFirstPresentedFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
#endif
}  // namespace

BENCHMARK_MAIN();
