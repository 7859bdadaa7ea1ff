// The whole process of each desktop program, as a shell starts it: start, the game's first
// frame, exit. numpath-headless runs one frame of a script; numpath opens its window, draws one
// frame and quits (it needs a display: run this under `xvfb-run -a` where there is none).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

// The exit status of the program run with these arguments, its output thrown away.
int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kData = "/tmp/numpath-bench-process";

void BM_HeadlessProcessStartFirstFrameExit(benchmark::State& state) {
  fs::create_directories(kData);
  const std::string script = kData + "/one_frame.np";
  std::ofstream(script) << "frames 1\nquit\n";
  for (auto _ : state)
    if (RunProgram({NUMPATH_BUILD_DIR "/numpath-headless", "--script", script, "--data-dir", kData}) != 0)
      return state.SkipWithError("numpath-headless failed");
}
BENCHMARK(BM_HeadlessProcessStartFirstFrameExit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowProcessStartFirstFrameExit(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return state.SkipWithError("no display: run it under xvfb-run -a");
  if (!fs::exists(NUMPATH_BUILD_DIR "/numpath")) return state.SkipWithError("built without the window program");
  fs::create_directories(kData);
  // The sound device is SDL's silent one, so the figure is the same on machines without sound.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state)
    if (RunProgram({NUMPATH_BUILD_DIR "/numpath", "--frames", "1", "--data-dir", kData}) != 0)
      return state.SkipWithError("numpath failed to show its first frame");
}
BENCHMARK(BM_WindowProcessStartFirstFrameExit)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
BENCHMARK_MAIN();
