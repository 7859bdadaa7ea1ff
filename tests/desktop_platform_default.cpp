// The device of a program that runs no front end (a test program, a benchmark, a tool's own
// checks): the desktop's, for every session that installs none of its own, from the program's
// start to its end.
#include "backend/desktop/desktop_platform.h"

namespace {
const bool installed = [] {
  static DesktopPlatform desktop;
  Platform::SetProgramDefault(&desktop);
  return true;
}();
}  // namespace
