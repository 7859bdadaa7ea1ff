#include "app/headless_driver.h"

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
  std::ifstream in(script);
  if (!in) {
    std::cout << "error cannot open script " << script << "\n";
    return 1;
  }
  return RunHeadless(options, in, std::cout);
}
