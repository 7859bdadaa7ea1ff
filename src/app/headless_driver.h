// The headless driver: runs the real game without a window or audio device and reads one command
// a line (a script file or standard input), printing what the queries report. End-to-end tests
// and anyone checking a behaviour without a screen use it. Commands are registered by name, so
// each part of the game adds the commands that drive or report it (see driver_*.cpp).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/game_session.h"
#include "backend/headless/headless_backend.h"

class LogCapture;
class SceneObject;

class Driver {
public:
  Driver(GameSession& session, std::ostream& out, LogCapture& log);

  // Runs every command of the input; 0, or 1 when any command failed.
  int Run(std::istream& in);
  // Runs one line; false when the run should end (quit).
  bool RunLine(std::string_view line);

  GameSession& session() { return session_; }
  Runtime& runtime() { return session_.runtime(); }
  std::ostream& out() { return out_; }
  LogCapture& log() { return log_; }
  void RunFrames(int64_t n) { backend_.RunFrames(n); }
  void RunSeconds(double s) { backend_.RunSeconds(s); }

  // Prints "error <what>" and makes the run end with status 1.
  void Error(const std::string& what);
  bool failed() const { return failed_; }

  // A PATH relative to the game controller's object, or from the scene root when it begins
  // with "/"; prints the error and returns nullptr when it finds nothing.
  SceneObject* Resolve(std::string_view path);

private:
  GameSession& session_;
  std::ostream& out_;
  LogCapture& log_;
  HeadlessBackend backend_;
  bool failed_ = false;
};

using DriverCommand = std::function<void(Driver&, std::string_view args)>;
void RegisterDriverCommand(std::string name, DriverCommand command);

// The command sets, one per part of the game they drive (each in its driver_*.cpp).
void RegisterRuntimeDriverCommands();
void RegisterGameDriverCommands();

// Output forms shared by the commands.
std::string DriverFloat(double v);  // shortest text that reads back as the same float
std::string DriverString(std::string_view text);  // a JSON string literal
std::string_view NextWord(std::string_view& args);  // splits off the next blank-separated word
bool ParseInt(std::string_view text, long long& value);
bool ParseDouble(std::string_view text, double& value);

// main() of `numpath --headless`: reads the script (standard input when empty) and prints to
// standard output.
int RunHeadless(const SessionOptions& options, const std::string& script);
// The same on given streams (scenario tests run the driver in-process this way).
int RunHeadless(const SessionOptions& options, std::istream& in, std::ostream& out);
