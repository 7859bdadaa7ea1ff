#include "app/headless_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "backend/headless/software_renderer.h"
#include "runtime/core/debug.h"
#include "runtime/core/trim.h"

namespace {
// The file name a command begins with: its first word, or a JSON string literal for a name with
// blanks ("my shot.png"); empty when there is none or the literal is not one.
std::string TakeFileName(std::string_view& args) {
  args = Trim(args, " \t");
  if (args.empty() || args.front() != '"') return std::string(NextWord(args));
  // The literal ends at the first quote no backslash escapes.
  size_t end = 1;
  while (end < args.size() && args[end] != '"') end += args[end] == '\\' ? 2 : 1;
  if (end >= args.size()) return {};
  const nlohmann::json name = nlohmann::json::parse(args.substr(0, end + 1), nullptr, false);
  args = Trim(args.substr(end + 1), " \t");
  return name.is_string() ? name.get<std::string>() : std::string();
}

// `shot FILE`, or `shot FILE W H`: the screen as a window of W x H pixels shows it. FILE is one
// word, or a JSON string for a name with blanks, so a size is never taken for part of a name.
void Shot(Driver& d, std::string_view args) {
  const std::string file = TakeFileName(args);
  if (file.empty()) return d.Error("shot needs a file name (a JSON string for one with blanks)");
  const std::string_view w_word = NextWord(args), h_word = NextWord(args);
  long long w = 0, h = 0;
  const bool sized = !w_word.empty();
  if (!args.empty() || (sized && (!ParseInt(w_word, w) || !ParseInt(h_word, h))))
    return d.Error("shot takes a file name and, after it, a width and a height or nothing");
  // No screen has more than 8192 pixels a side.
  if (sized && (w < 1 || h < 1 || w > 8192 || h > 8192)) return d.Error("shot needs a width and a height from 1 to 8192");
  Runtime& rt = d.runtime();
  const Result<> written = sized ? WriteScreenshot(rt.root(), rt.referenceSize(), int(w), int(h), file)
                                 : WriteScreenshot(rt.root(), rt.referenceSize(), file);
  if (!written) d.Error("cannot write " + file + ": " + written.error());
}

// The driver's output on a stream (standard output, or a test's), flushed at each command's end.
class StreamOutput final : public DriverOutput {
public:
  explicit StreamOutput(std::ostream& out) : out_(out) {}
  void Write(std::string_view text) override { out_ << text; }
  void Flush() override { out_.flush(); }

private:
  std::ostream& out_;
};

// The next line of the input without its line end (LF, CRLF or a CR alone), kept to `max` bytes:
// false at the end of the input. A longer line sets `too_long` and is read to its end, so
// nothing of it is run.
bool ReadLine(std::istream& in, std::string& line, size_t max, bool& too_long) {
  line.clear();
  too_long = false;
  bool any = false;
  for (char c; in.get(c);) {
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      if (in.peek() == '\n') in.get();
      return true;
    }
    if (line.size() < max) line += c;
    else too_long = true;
  }
  return any;
}
}  // namespace

int RunDriverScript(Driver& driver, std::istream& in, FrameRunner& frames) {
  std::string line;
  bool too_long = false;
  for (bool first = true; ReadLine(in, line, Driver::kMaxLineBytes, too_long); first = false) {
    // An editor's byte-order mark at the start of a UTF-8 script is no part of its first command.
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    if (too_long) {
      driver.RefuseLongLine();
      continue;
    }
    if (!driver.RunLine(line, frames)) break;
  }
  return driver.failed() ? 1 : 0;
}

void RegisterHeadlessDriverCommands() {
  RegisterDriverCommands();
  RegisterDriverCommand("shot", Shot, {"shot FILE [W H]", "a PNG of the screen as the window shows it, or as a window of W x H pixels"});
}

int RunHeadless(const SessionOptions& options, std::istream& in, std::ostream& out) {
  RegisterHeadlessDriverCommands();
  Debug::SetEcho(false);
  // The log is captured from the very start so `log` reports the start-up lines too.
  LogCapture log(Driver::kKeptLogLines);
  GameSession session(options);
  bool started = session.Start();
  FixedStepFrames frames(session.runtime());
  StreamOutput printed(out);
  Driver driver(session, printed, log);
  if (!started) driver.Error("the game could not start; see `log`");
  return RunDriverScript(driver, in, frames);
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
