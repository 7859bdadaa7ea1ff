// The headless driver: the real game without a window or audio device, on the headless backend's
// fixed step of 1/60 s, reading driver commands from a script or standard input. It adds `shot`
// (the software renderer's picture of the screen) to the interpreter's commands. End-to-end
// tests and anyone checking a behaviour without a screen use it, through numpath-headless.
#pragma once

#include <iosfwd>
#include <string>

#include "app/driver.h"
#include "app/game_session.h"
#include "backend/headless/headless_backend.h"

// The driver's frames on the headless backend: each 1/60 s of game time, as fast as they run.
class FixedStepFrames final : public FrameRunner {
public:
  explicit FixedStepFrames(Runtime& runtime) : backend_(runtime) {}
  void RunFrames(int64_t count) override { backend_.RunFrames(count); }
  void RunSeconds(double seconds) override { backend_.RunSeconds(seconds); }

private:
  HeadlessBackend backend_;
};

// Reads the script (standard input when empty) and prints to standard output; 0, 1 when a
// command failed, 2 (with a line on standard error) when the script cannot be read as a file:
// missing, a directory, unreadable.
int RunHeadless(const SessionOptions& options, const std::string& script);
// The same on given streams (tests run the driver in-process this way).
int RunHeadless(const SessionOptions& options, std::istream& in, std::ostream& out);
// Runs every command line of the input on `driver`, the frames they wait for run by `frames`:
// lines end with LF, CRLF or a CR alone, a line longer than Driver::kMaxLineBytes is refused
// whole, a byte-order mark before the first is dropped, and quit ends the run. 0, or 1 when any
// command failed.
int RunDriverScript(Driver& driver, std::istream& in, FrameRunner& frames);
// The interpreter's commands and the headless driver's own (`shot`); registering twice changes
// nothing.
void RegisterHeadlessDriverCommands();
