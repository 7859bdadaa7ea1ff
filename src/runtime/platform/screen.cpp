// The screen's pixel size; see screen.h.
#include "runtime/platform/screen.h"

#include <atomic>

namespace {
std::atomic<int> set_width{0}, set_height{0};
std::atomic<int> reference_width{0}, reference_height{0};
}  // namespace

int Screen::width() {
  if (int w = set_width.load()) return w;
  return reference_width.load();
}

int Screen::height() {
  if (int h = set_height.load()) return h;
  return reference_height.load();
}

void Screen::SetSize(int width, int height) {
  set_width = width;
  set_height = height;
}

void Screen::Reset() { SetSize(0, 0); }

void Screen::SetReferenceSize(int width, int height) {
  reference_width = width;
  reference_height = height;
}
