// The driver's command interpreter: one command a line, run on the live game, printing what the
// queries report. The headless program runs it over a script on a fixed step; the web page runs
// the same interpreter between its real frames. Commands are registered by name, so each part of
// the game adds the commands that drive or report it (see driver_*.cpp); a command that runs
// frames is a coroutine (see driver_task.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/driver_output.h"
#include "app/driver_task.h"
#include "app/game_session.h"

class LogCapture;
class SceneObject;

// What runs the game's frames, at once, when a command waits for them: the headless backend's
// fixed step of 1/60 s.
class FrameRunner {
public:
  virtual ~FrameRunner() = default;
  virtual void RunFrames(int64_t count) = 0;
  // Frames until at least `seconds` of game time have passed.
  virtual void RunSeconds(double seconds) = 0;
};

class Driver {
public:
  // The most one `frames` or `wait` command runs: 1000000 frames (about 4.6 hours of game time)
  // and 10000 seconds. A larger count is an error, so a mistyped number can neither hang a run
  // nor pass as a run of nothing.
  static constexpr int64_t kMaxFrames = 1'000'000;
  static constexpr double kMaxWaitSeconds = 10'000;
  // The longest command line read; a longer one is an error and is skipped whole.
  static constexpr size_t kMaxLineBytes = size_t(64) << 10;

  // `log` prints the log lines captured since the last `log`. The capture a driver is given keeps
  // the latest this many of them (LogCapture log(Driver::kKeptLogLines)), so a session no script
  // asks (the page played for hours) keeps no growing record.
  static constexpr size_t kKeptLogLines = 1024;

  Driver(GameSession& session, DriverOutput& out, LogCapture& log);

  // Runs one line to its end, the frames it waits for run by `frames`; false when the run should
  // end (quit). The headless driver runs a script line by line this way (RunDriverScript).
  bool RunLine(std::string_view line, FrameRunner& frames);

  // The same one step at a time, for a front end whose frames come later (the page): Start runs
  // the line up to its first wait (false for quit); while waiting(), the front end runs the
  // frames wait() asks for and then calls Continue, which runs the command to its next wait.
  bool Start(std::string_view line);
  bool waiting() const { return !task_.done(); }
  DriverTask::Wait wait() const { return task_.wait(); }
  void Continue();

  GameSession& session() { return session_; }
  Runtime& runtime() { return session_.runtime(); }
  DriverOutput& out() { return out_; }
  LogCapture& log() { return log_; }
  // What a command awaits to go on after frames: `co_await d.Frames(n)`, `co_await d.Seconds(s)`.
  static DriverTask::Wait Frames(int64_t n) { return {n, 0}; }
  static DriverTask::Wait Seconds(double s) { return {0, s}; }

  // Prints "error <what>" (cut short, as it may quote the script) and makes the run end with
  // status 1.
  void Error(const std::string& what);
  // The error for a line longer than kMaxLineBytes, which is not run.
  void RefuseLongLine();
  bool failed() const { return failed_; }

  // A PATH relative to the game controller's object, or from the scene root when it begins
  // with "/"; prints the error and returns nullptr when it finds nothing.
  SceneObject* Resolve(std::string_view path);

private:
  void Finish();

  GameSession& session_;
  DriverOutput& out_;
  LogCapture& log_;
  bool failed_ = false;
  std::string line_;  // the command running; its arguments are views into it
  DriverTask task_;
};

// What `help` says of a command: how it is written and what it does, one line each.
struct DriverCommandHelp {
  std::string usage;  // "frames N"
  std::string what;   // "run N frames, each 1/60 s of game time"
};

// Registers a command by name: a function (Driver&, std::string_view args) that either returns
// nothing (it answers or acts at once) or returns a DriverTask (it runs frames as it goes), with
// what `help` says of it.
using DriverCommand = std::function<DriverTask(Driver&, std::string_view args)>;
void RegisterDriverTask(std::string name, DriverCommand command, DriverCommandHelp help);
template <class F>
void RegisterDriverCommand(std::string name, F command, DriverCommandHelp help) {
  using Result = std::invoke_result_t<F&, Driver&, std::string_view>;
  if constexpr (std::is_same_v<Result, DriverTask>) {
    RegisterDriverTask(std::move(name), DriverCommand(std::move(command)), std::move(help));
  } else {
    static_assert(std::is_void_v<Result>, "a driver command returns nothing or a DriverTask");
    // One way to run every command: a plain one is a task that ends in its first step.
    RegisterDriverTask(
        std::move(name),
        [command = std::move(command)](Driver& d, std::string_view args) -> DriverTask {
          command(d, args);
          co_return;
        },
        std::move(help));
  }
}

// Every command set the game's parts give (each in its driver_*.cpp); registering twice changes
// nothing. A front end may add commands of its own after it.
void RegisterDriverCommands();
void RegisterRuntimeDriverCommands();
void RegisterGameDriverCommands();
void RegisterDailyDriverCommands();

// Output forms shared by the commands.
std::string DriverFloat(double v);  // shortest text that reads back as the same float
std::string DriverString(std::string_view text);  // a JSON string literal
std::string EscapeControls(std::string_view text);  // control bytes as \xNN, as error lines quote them
std::string_view NextWord(std::string_view& args);  // splits off the next blank-separated word
bool ParseInt(std::string_view text, long long& value);
bool ParseDouble(std::string_view text, double& value);
