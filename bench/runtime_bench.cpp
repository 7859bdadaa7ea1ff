// Benchmarks of the runtime and the start-up: one frame of a 500-object scene, and a headless
// start of the shipped game to its first frame and out again (budget: 15 ms).
#include <benchmark/benchmark.h>

#include "app/game_session.h"
#include "runtime/core/debug.h"
#include "runtime/core/session.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/button.h"
#include "runtime/scene/image.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/text.h"

namespace {

struct Spinner : Behaviour {
  std::string_view TypeName() const override { return "Spinner"; }
  void OnFrame() override { gameObject().transform().localRotation += 1; }
};

// 500 objects: 50 panels of 9 children, images, texts, buttons, a few scripts.
void Build500(Runtime& rt) {
  SceneObject& canvas = rt.root().AddChild("Canvas");
  for (int p = 0; p < 50; ++p) {
    SceneObject& panel = canvas.AddChild("Panel" + std::to_string(p));
    panel.AddComponent<Image>();
    panel.AddComponent<Spinner>();
    for (int c = 0; c < 9; ++c) {
      SceneObject& child = panel.AddChild("Child" + std::to_string(c));
      child.transform().localPosition = {float(c * 10), float(p * 5), 0};
      if (c % 3 == 0) child.AddComponent<Text>().SetText("12");
      else child.AddComponent<Image>();
      if (c % 4 == 0) child.AddComponent<Button>();
    }
  }
}

void BM_Frame500Objects(benchmark::State& state) {
  Session run;
  Runtime rt;
  Build500(rt);
  rt.Frame(1.0 / 60);
  for (auto _ : state) {
    rt.input().Down(0, {360, 640});
    rt.input().Up(0, {360, 640});
    rt.Frame(1.0 / 60);
  }
}
BENCHMARK(BM_Frame500Objects);

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  Debug::SetEcho(false);
  for (auto _ : state) {
    SessionOptions options;
    options.assets = NUMPATH_SOURCE_DIR "/assets";
    options.data_dir = "/tmp/numpath-bench-start";
    GameSession session(options);
    session.Start();
    session.runtime().Frame(1.0 / 60);
  }
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
