// Steps the window checks share: opening the window on a test's runtime, and running it.
#pragma once

#include <gtest/gtest.h>

#include "backend/sdl/sdl_app.h"

namespace window_test {

// Opens the window without sound (fails the test, saying why, when it cannot open).
inline void Open(SdlApp& app) {
  WindowOptions options;
  options.audio = false;
  const Result<> opened = app.Open(options);
  ASSERT_TRUE(opened) << opened.error();
}

// Runs n frames; each must go on.
inline void Steps(SdlApp& app, int n) {
  for (int i = 0; i < n; ++i) ASSERT_TRUE(app.Step());
}

}  // namespace window_test
