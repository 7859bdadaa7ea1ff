// Driver commands that drive and report the game itself: nodes, lines, the path, levels, state.
#include "app/headless_driver.h"

void RegisterGameDriverCommands() {}
