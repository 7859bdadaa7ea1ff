#include "app/headless_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "backend/headless/software_renderer.h"
#include "runtime/core/debug.h"

namespace {
void Shot(Driver& d, std::string_view args) {
  if (args.empty()) return d.Error("shot needs a file name");
  std::string error;
  if (!WriteScreenshot(d.runtime().root(), d.runtime().referenceSize(), std::string(args), &error))
    d.Error("cannot write " + std::string(args) + ": " + error);
}
}  // namespace

void RegisterHeadlessDriverCommands() {
  RegisterDriverCommands();
  RegisterDriverCommand("shot", Shot);
}

int RunHeadless(const SessionOptions& options, std::istream& in, std::ostream& out) {
  RegisterHeadlessDriverCommands();
  Debug::SetEcho(false);
  // The log is captured from the very start so `log` reports the start-up lines too.
  LogCapture log;
  GameSession session(options);
  bool started = session.Start();
  FixedStepFrames frames(session.runtime());
  Driver driver(session, out, log);
  if (!started) driver.Error("the game could not start; see `log`");
  return driver.Run(in, frames);
}

int RunHeadless(const SessionOptions& options, const std::string& script) {
  if (script.empty()) return RunHeadless(options, std::cin, std::cout);
  // A script that cannot be read is a usage error, found before the game starts: a directory
  // opens as a stream that reads nothing, so it is refused by name.
  std::error_code ec;
  const bool directory = std::filesystem::is_directory(script, ec);
  std::ifstream in;
  if (!directory) in.open(script);
  if (directory || !in) {
    const std::string why = directory ? "it is a directory" : std::strerror(errno);
    std::fprintf(stderr, "numpath-headless: cannot read the script %s: %s\n", script.c_str(), why.c_str());
    return 2;
  }
  return RunHeadless(options, in, std::cout);
}
