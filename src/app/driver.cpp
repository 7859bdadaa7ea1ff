#include "app/driver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <map>
#include <vector>

#include "app/driver_ads.h"
#include "runtime/core/excerpt.h"
#include "runtime/core/trim.h"

namespace {
std::map<std::string, DriverCommand, std::less<>>& commands() {
  static std::map<std::string, DriverCommand, std::less<>> c;
  return c;
}

// What `help` lists, in the order the commands were registered (each part's together).
struct HelpEntry {
  std::string name;
  DriverCommandHelp help;
};
std::vector<HelpEntry>& helps() {
  static std::vector<HelpEntry> h;
  return h;
}

// The blanks between a command's words; a script written with CRLF line ends reads the same.
constexpr std::string_view kCommandBlanks = " \t\r";
}  // namespace

void RegisterDriverTask(std::string name, DriverCommand command, DriverCommandHelp help) {
  auto& entries = helps();
  auto at = std::find_if(entries.begin(), entries.end(), [&](const HelpEntry& e) { return e.name == name; });
  if (at == entries.end()) entries.push_back({name, std::move(help)});
  else at->help = std::move(help);
  commands()[std::move(name)] = std::move(command);
}

namespace {
// `help` lists every command, one a line: how it is written, then what it does; `help NAME` the
// one command.
void Help(Driver& d, std::string_view args) {
  const std::string_view name = NextWord(args);
  bool found = name.empty();
  for (const HelpEntry& e : helps()) {
    if (!name.empty() && e.name != name) continue;
    d.out() << "help " << e.help.usage << " -- " << e.help.what << "\n";
    found = true;
  }
  if (!found) d.Error("no command " + std::string(name));
}
}  // namespace

std::string DriverFloat(double v) {
  float f = float(v);
  if (f == 0) return "0";
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  if (ec != std::errc()) return "nan";
  return std::string(buffer, end);
}

std::string DriverString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

std::string_view NextWord(std::string_view& args) {
  args = Trim(args, kCommandBlanks);
  size_t end = args.find_first_of(" \t");
  std::string_view word = args.substr(0, end);
  args = end == std::string_view::npos ? std::string_view() : Trim(args.substr(end), kCommandBlanks);
  return word;
}

bool ParseInt(std::string_view text, long long& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

bool ParseDouble(std::string_view text, double& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty() && std::isfinite(value);
}

Driver::Driver(GameSession& session, DriverOutput& out, LogCapture& log) : session_(session), out_(out), log_(log) {}

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02x", c);
      out += esc;
    } else {
      out += char(c);
    }
  }
  return out;
}

void Driver::Error(const std::string& what) {
  out_ << "error " << Excerpt(EscapeControls(what), 200) << "\n";
  failed_ = true;
}

void Driver::RefuseLongLine() {
  Error("a line longer than " + std::to_string(kMaxLineBytes) + " bytes (not run)");
  out_.Flush();
}

SceneObject* Driver::Resolve(std::string_view path) {
  SceneObject* found = nullptr;
  if (!path.empty() && path.front() == '/') found = runtime().root().Find(path.substr(1));
  else if (!path.empty()) found = session_.ControllerObject().Find(path);
  if (!found) Error("no object at " + std::string(path));
  return found;
}

bool Driver::Start(std::string_view raw) {
  task_ = DriverTask();
  line_ = std::string(Trim(raw, kCommandBlanks));
  if (line_.empty() || line_.front() == '#') return true;
  if (session_.options().echo) out_ << "> " << line_ << "\n";
  std::string_view args = line_;
  std::string_view name = NextWord(args);
  if (name == "quit") return false;
  // A command comes after the game's start, whatever frames it has run: what waited for the
  // first frame to be out is done before it, so every command sees the game as started.
  runtime().RunAfterFirstFrame();
  auto it = commands().find(name);
  if (it == commands().end()) {
    Error("unknown command " + std::string(name));
    out_.Flush();
    return true;
  }
  task_ = it->second(*this, args);
  Continue();
  return true;
}

void Driver::Continue() {
  if (task_.Resume()) Finish();
}

void Driver::Finish() {
  task_ = DriverTask();
  out_.Flush();
}

bool Driver::RunLine(std::string_view line, FrameRunner& frames) {
  if (!Start(line)) return false;
  while (waiting()) {
    DriverTask::Wait w = wait();
    if (w.frames > 0) frames.RunFrames(w.frames);
    else frames.RunSeconds(w.seconds);
    Continue();
  }
  return true;
}

void RegisterDriverCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRuntimeDriverCommands();
  RegisterGameDriverCommands();
  RegisterDailyDriverCommands();
  RegisterAdsDriverCommands();
  // quit is the reading loop's own: a help entry with a command that is never reached.
  RegisterDriverCommand("quit", [](Driver&, std::string_view) {}, {"quit", "end the run (the end of the script does too)"});
  RegisterDriverCommand("help", Help, {"help [COMMAND]", "every command of the driver, or one, with what it does"});
}
