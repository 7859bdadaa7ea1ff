// numpath-soak: the soak bot (soak_bot.h) for a number of levels. On a failure it prints what
// broke and leaves the commands it sent, a driver script that replays the run up to the failure
// (numpath-headless --seed S --script FILE, on a fresh data directory).
//   numpath-soak [--levels N] [--seed S] [--assets DIR] [--failure-script FILE]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "soak_bot.h"

namespace {
std::string Megabytes(long kb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", double(kb) / 1024);
  return text;
}
std::string Kilobytes(double kb) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.0f kB", kb);
  return text;
}
}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  options.assets = NUMPATH_SOURCE_DIR "/assets";
  options.progress = true;
  std::string failure_script = "soak-failure.np";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--levels" && has_value) options.levels = std::atoi(argv[++i]);
    else if (arg == "--seed" && has_value) options.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--assets" && has_value) options.assets = argv[++i];
    else if (arg == "--failure-script" && has_value) failure_script = argv[++i];
    else if (arg == "--quiet") options.progress = false;
    else {
      std::fprintf(stderr, "usage: numpath-soak [--levels N] [--seed S] [--assets DIR] [--failure-script FILE] [--quiet]\n");
      return 2;
    }
  }
  if (options.levels < 1) {
    std::fprintf(stderr, "numpath-soak: --levels needs a whole number above 0\n");
    return 2;
  }
  namespace fs = std::filesystem;
  // The save's durability is the kill soak's business; here the disk's flushes after every win
  // would only slow the run several times over, so the save lives in memory where it can.
  std::error_code ec;
  const fs::path parent = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path data = parent / ("numpath-soak-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  options.data_dir = data.string();
  options.script = failure_script;

  const auto start = std::chrono::steady_clock::now();
  SoakReport report;
  {
    SoakBot bot(options);
    report = bot.Run();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(data);
  // Resident memory after 100 levels, at the half and at the end, and over a second half of
  // 10,000 levels or more its growth: a session whose memory is bounded grows by about 0 kB for
  // every 10,000 levels.
  std::string memory = "resident memory ";
  if (report.levels >= 100) memory += Megabytes(report.rss_kb_early) + " after 100 levels, ";
  if (report.half > 100) memory += Megabytes(report.rss_kb_half) + " after " + std::to_string(report.half) + ", ";
  memory += Megabytes(report.rss_kb_end) + " at the end";
  if (report.half > 100 && report.levels - report.half >= 10000)
    memory += " (" + Kilobytes(report.GrowthKbPer10000Levels()) + " for every 10,000 levels from " + std::to_string(report.half) + " on)";
  std::printf(
      "soak: seed %llu: %d levels (%d easy, %d medium, %d challenge; %d won, %d lost), %d steps, %d saves read back, "
      "%d videos closed, %.1f s; %s\n",
      static_cast<unsigned long long>(options.seed), report.levels, report.by_tier[0], report.by_tier[1], report.by_tier[2],
      report.wins, report.losses, report.steps, report.saves_checked, report.videos_closed, seconds, memory.c_str());
  if (options.progress) {
    std::string did = "soak: did";
    for (const auto& [action, times] : report.actions) did += " " + action + " " + std::to_string(times) + ",";
    did.back() = '\n';
    std::fputs(did.c_str(), stdout);
  }
  if (report.ok()) {
    fs::remove(failure_script);
    return 0;
  }
  std::printf("soak: FAILED: %s\n      the commands sent are in %s\n", report.failure.c_str(), failure_script.c_str());
  return 1;
}
