// The screen's pixel size; see screen.h.
#include "runtime/platform/screen.h"

#include <atomic>

#include "runtime/scene/runtime.h"

namespace {
std::atomic<int> set_width{0}, set_height{0};
}

int Screen::width() {
  if (int w = set_width.load()) return w;
  Runtime* rt = Runtime::Current();
  return rt ? int(rt->referenceSize().x) : 0;
}

int Screen::height() {
  if (int h = set_height.load()) return h;
  Runtime* rt = Runtime::Current();
  return rt ? int(rt->referenceSize().y) : 0;
}

void Screen::SetSize(int width, int height) {
  set_width = width;
  set_height = height;
}

void Screen::Reset() { SetSize(0, 0); }
