// Where the simulated advertising platform runs its reports is the device's to say: on a thread of
// its own where the program may start one, else on the main loop in the platform clock's next
// frame (the page), or at once for whoever waits for them; either way each report counts as the
// platform's thread while it runs.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "backend/desktop/desktop_platform.h"
#include "runtime/platform/platform_loop.h"
#include "sdk/ad_platform_thread.h"

namespace {

class DeviceWithoutThreads final : public DesktopPlatform {
public:
  bool HasThreads() const override { return false; }
};

TEST(AdPlatformThread, RunsOnAThreadOfItsOwnWhereTheDeviceHasThreads) {
  PlatformLoop loop;
  AdPlatformThread worker;
  std::thread::id ran_on;
  bool counted_as_its_own = false;
  worker.Push([&] {
    ran_on = std::this_thread::get_id();
    counted_as_its_own = worker.OnThisThread();
  });
  worker.WaitIdle();
  EXPECT_NE(ran_on, std::thread::id());
  EXPECT_NE(ran_on, std::this_thread::get_id());
  EXPECT_TRUE(counted_as_its_own);
  EXPECT_FALSE(worker.OnThisThread());
}

TEST(AdPlatformThread, RunsOnTheMainLoopWhereTheDeviceHasNone) {
  Platform::Install(std::make_unique<DeviceWithoutThreads>());
  PlatformLoop loop;
  AdPlatformThread worker;
  std::vector<int> ran;
  bool counted_as_its_own = false;
  worker.Push([&] {
    ran.push_back(1);
    counted_as_its_own = worker.OnThisThread();
  });
  worker.Push([&] { ran.push_back(2); });
  EXPECT_TRUE(ran.empty());  // not in the frame it was handed over in
  loop.AdvanceClock(1.0 / 60);
  loop.RunDueSteps();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(counted_as_its_own);
  EXPECT_FALSE(worker.OnThisThread());

  // Whoever waits has it run at once, on the main thread.
  std::thread::id ran_on;
  worker.Push([&] { ran_on = std::this_thread::get_id(); });
  worker.WaitIdle();
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

}  // namespace
