// numpath-levels: the level tool's command line (see commands.cpp for the commands).
#include <iostream>

#include "commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return levels::RunCommand(args, std::cout, std::cerr);
}
