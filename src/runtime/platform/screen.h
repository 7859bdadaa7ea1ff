// The screen's size in pixels, as the platform reports it to the current session. A window sets
// it from itself; until then (and headless) it is the reference size the game runtime gives, the
// size the scene is laid out for. Tests set it directly.
#pragma once

class Screen {
public:
  static int width();
  static int height();
  // The size a window reports; 0 by 0 forgets it.
  static void SetSize(int width, int height);
  // The size while no window has reported one (0 by 0 when there is no runtime).
  static void SetReferenceSize(int width, int height);
};
