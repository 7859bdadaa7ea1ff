// The screen's pixel size; see screen.h.
#include "runtime/platform/screen.h"

#include <atomic>

#include "runtime/core/session.h"

namespace {
// The current session's sizes; the ad service on the platform's thread may ask.
struct Sizes {
  std::atomic<int> set_width{0}, set_height{0};
  std::atomic<int> reference_width{0}, reference_height{0};
};
Sizes& sizes() { return Session::Get<Sizes>(); }
}  // namespace

int Screen::width() {
  if (int w = sizes().set_width.load()) return w;
  return sizes().reference_width.load();
}

int Screen::height() {
  if (int h = sizes().set_height.load()) return h;
  return sizes().reference_height.load();
}

void Screen::SetSize(int width, int height) {
  sizes().set_width = width;
  sizes().set_height = height;
}

void Screen::SetReferenceSize(int width, int height) {
  sizes().reference_width = width;
  sizes().reference_height = height;
}
