// The screen's size in pixels, as the platform reports it. The window backend sets it from the
// window; until then (and headless) it is the runtime's reference size. Tests set it directly.
#pragma once

class Screen {
public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  static void Reset();
};
