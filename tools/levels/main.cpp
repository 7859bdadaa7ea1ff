// numpath-levels: the level tool's command line (see commands.cpp for the commands).
#include <iostream>

#include "backend/headless/headless_platform.h"
#include "commands.h"
#include "runtime/core/session.h"

int main(int argc, char** argv) {
  // The tool's state for its run: the assets root its commands read the tables under, on the
  // device of a run without a window.
  Session run;
  Platform::Install(std::make_unique<HeadlessPlatform>());
  std::vector<std::string> args(argv + 1, argv + argc);
  return levels::RunCommand(args, std::cout, std::cerr);
}
