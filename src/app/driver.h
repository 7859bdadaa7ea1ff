// The driver's command interpreter: one command a line, run on the live game, printing what the
// queries report. The headless program runs it over a script on a fixed step; the web page runs
// the same interpreter on its real frames. Commands are registered by name, so each part of the
// game adds the commands that drive or report it (see driver_*.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/game_session.h"

class LogCapture;
class SceneObject;

// What runs the game's frames when a command asks for them: the headless backend's fixed step of
// 1/60 s, or the page's own frames (the call returns once they have been shown).
class FrameRunner {
public:
  virtual ~FrameRunner() = default;
  virtual void RunFrames(int64_t count) = 0;
  // Frames until at least `seconds` of game time have passed.
  virtual void RunSeconds(double seconds) = 0;
};

class Driver {
public:
  Driver(GameSession& session, FrameRunner& frames, std::ostream& out, LogCapture& log);

  // Runs every command of the input; 0, or 1 when any command failed.
  int Run(std::istream& in);
  // Runs one line; false when the run should end (quit).
  bool RunLine(std::string_view line);

  GameSession& session() { return session_; }
  Runtime& runtime() { return session_.runtime(); }
  std::ostream& out() { return out_; }
  LogCapture& log() { return log_; }
  void RunFrames(int64_t n) { frames_.RunFrames(n); }
  void RunSeconds(double s) { frames_.RunSeconds(s); }

  // Prints "error <what>" and makes the run end with status 1.
  void Error(const std::string& what);
  bool failed() const { return failed_; }

  // A PATH relative to the game controller's object, or from the scene root when it begins
  // with "/"; prints the error and returns nullptr when it finds nothing.
  SceneObject* Resolve(std::string_view path);

private:
  GameSession& session_;
  std::ostream& out_;
  FrameRunner& frames_;
  LogCapture& log_;
  bool failed_ = false;
};

using DriverCommand = std::function<void(Driver&, std::string_view args)>;
void RegisterDriverCommand(std::string name, DriverCommand command);

// Every command set the game's parts give (each in its driver_*.cpp); registering twice changes
// nothing. A front end may add commands of its own after it.
void RegisterDriverCommands();
void RegisterRuntimeDriverCommands();
void RegisterGameDriverCommands();

// Output forms shared by the commands.
std::string DriverFloat(double v);  // shortest text that reads back as the same float
std::string DriverString(std::string_view text);  // a JSON string literal
std::string_view NextWord(std::string_view& args);  // splits off the next blank-separated word
bool ParseInt(std::string_view text, long long& value);
bool ParseDouble(std::string_view text, double& value);
