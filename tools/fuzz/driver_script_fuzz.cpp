// Fuzz target for the headless driver's script: any text is run as commands on the real game
// (the shipped assets, a fresh save each time) without a crash; each error is one short line.
// The target runs at most 600 frames (10 s of game time) an input (a script may ask for a million) and
// has no `shot`, so it writes no file but the save.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "backend/headless/headless_backend.h"
#include "runtime/core/debug.h"
#include "input_limit.h"

namespace {
// The fixed step of the headless backend, with a budget of frames for the whole input.
class BudgetFrames final : public FrameRunner {
public:
  explicit BudgetFrames(Runtime& runtime) : backend_(runtime) {}
  void RunFrames(int64_t count) override {
    count = std::min(count, left_);
    left_ -= count;
    backend_.RunFrames(count);
  }
  void RunSeconds(double seconds) override { RunFrames(int64_t(std::min(seconds, 1e6) * 60) + 1); }

private:
  HeadlessBackend backend_;
  int64_t left_ = 600;
};

std::filesystem::path& DataDir() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Room for a line beyond the driver's limit and a few more around it.
  FuzzInputsUpTo(2 * Driver::kMaxLineBytes, argc, argv);
  Debug::SetEcho(false);
  RegisterDriverCommands();
  // In memory where the machine has it: every input starts with a first save, flushed to disk.
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  DataDir() = base / ("numpath-driver-fuzz-" + std::to_string(::getpid()));
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(DataDir(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(DataDir(), ec);
  std::filesystem::create_directories(DataDir(), ec);
  SessionOptions options;
  options.assets = NUMPATH_SOURCE_DIR "/assets";
  options.data_dir = DataDir().string();
  options.seed = 1;
  LogCapture log;
  GameSession session(options);
  if (!session.Start()) std::abort();  // the shipped scene always starts
  BudgetFrames frames(session.runtime());
  StringDriverOutput out;
  Driver driver(session, out, log);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  RunDriverScript(driver, in, frames);
  // Every error line is short, whatever the script quoted.
  std::istringstream printed(out.str());
  for (std::string line; std::getline(printed, line);)
    if (line.rfind("error ", 0) == 0 && line.size() > 220) std::abort();
  return 0;
}
