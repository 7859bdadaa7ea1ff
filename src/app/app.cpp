#include "app/app.h"

#include <cstdio>

int RunApp(int, char**) {
  std::puts("numpath: the game is being built; run with --headless");
  return 0;
}
