// Every test of a test program runs in a session of its own (runtime/core/session.h), begun before
// its fixture is made and ended after the fixture is gone: whatever a test leaves behind (the
// game's single instances, the ad platform, the resources' root, the settings) goes with it, and
// the next test starts from nothing. A test may begin more sessions of its own inside it.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/session.h"

namespace {
class SessionPerTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { session_ = std::make_unique<Session>(); }
  void OnTestEnd(const testing::TestInfo&) override { session_.reset(); }

  std::unique_ptr<Session> session_;
};

// Registered as the program starts, before the tests run; the test framework owns the listener.
const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new SessionPerTest);
  return true;
}();
}  // namespace
