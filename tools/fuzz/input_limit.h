// The largest input a fuzz target is given: the size limit of the reader it tries. libFuzzer's
// own default is a few kilobytes, far below the readers' limits, so without this nothing near a
// limit is ever tried. A target calls it from LLVMFuzzerInitialize, which runs before libFuzzer
// reads its flags; the flag goes in front, so one given on the command line still wins.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline void FuzzInputsUpTo(size_t bytes, int* argc, char*** argv) {
  static std::string flag;
  static std::vector<char*> args;
  if (!argc || !argv || *argc < 1) return;
  flag = "-max_len=" + std::to_string(bytes);
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, flag.data());
  args.push_back(nullptr);
  *argc += 1;
  *argv = args.data();
}
