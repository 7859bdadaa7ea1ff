#include "app/headless_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "backend/headless/software_renderer.h"
#include "runtime/core/debug.h"
#include "runtime/core/trim.h"

namespace {
// Splits the last blank-separated word off the end of args.
std::string_view PopLastWord(std::string_view& args) {
  args = Trim(args, " \t");
  const size_t blank = args.find_last_of(" \t");
  const std::string_view word = blank == std::string_view::npos ? args : args.substr(blank + 1);
  args = blank == std::string_view::npos ? std::string_view() : Trim(args.substr(0, blank), " \t");
  return word;
}

// `shot FILE`, or `shot FILE W H`: the screen as a window of W x H pixels shows it.
void Shot(Driver& d, std::string_view args) {
  std::string_view file = args, rest = args;
  const std::string_view h_word = PopLastWord(rest), w_word = PopLastWord(rest);
  long long w = 0, h = 0;
  const bool sized = !rest.empty() && ParseInt(w_word, w) && ParseInt(h_word, h);
  if (sized) file = rest;
  if (file.empty()) return d.Error("shot needs a file name");
  // No screen has more than 8192 pixels a side.
  if (sized && (w < 1 || h < 1 || w > 8192 || h > 8192)) return d.Error("shot needs a width and a height from 1 to 8192");
  Runtime& rt = d.runtime();
  const Result<> written = sized ? WriteScreenshot(rt.root(), rt.referenceSize(), int(w), int(h), std::string(file))
                                 : WriteScreenshot(rt.root(), rt.referenceSize(), std::string(file));
  if (!written) d.Error("cannot write " + std::string(file) + ": " + written.error());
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
