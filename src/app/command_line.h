// The command-line options the desktop programs share (numpath and numpath-headless): where the
// assets and the save live and the random seed, read into the session's options.
#pragma once

#include <string>

#include "app/game_session.h"
#include "runtime/core/result.h"

// When argv[i] is one of the shared options (--assets DIR, --data-dir DIR, --seed N), reads it and
// its value into `options`, moves i past them and gives true; fails, saying why, when the value is
// missing or is not what the option takes. False, with nothing changed, for any other argument.
Result<bool> ReadSessionOption(int argc, char** argv, int& i, SessionOptions& options);

// The lines of --help that describe the shared options.
extern const char* const kSessionOptionsHelp;
