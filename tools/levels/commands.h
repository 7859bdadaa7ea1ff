// The commands of numpath-levels (check, solve, render, sheet, generate), kept out of main() so
// the test suite runs them as the command line does.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace levels {

// Runs one command line (without the program name); returns the exit status.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The tool's help, every strategy of the grader listed.
std::string Usage();

}  // namespace levels
