// Running a test's body without the right to override file permissions; see unprivileged.h.
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

namespace fs = std::filesystem;

namespace save_test {

void RunUnprivileged(const fs::path& root, const std::function<void()>& body) {
  EXPECT_EXIT(
      {
        if (geteuid() == 0) {
          const uid_t nobody = 65534;
          for (const auto& e : fs::recursive_directory_iterator(root)) (void)lchown(e.path().c_str(), nobody, nobody);
          (void)lchown(root.c_str(), nobody, nobody);
          if (setgid(nobody) != 0 || setuid(nobody) != 0) {
            std::fprintf(stderr, "cannot become nobody\n");
            _exit(2);
          }
        }
        body();
        // The child's failures are not reported by the parent; show them in its message.
        const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result->total_part_count(); ++i)
          if (result->GetTestPartResult(i).failed())
            std::fprintf(stderr, "%s:%d: %s\n", result->GetTestPartResult(i).file_name(),
                         result->GetTestPartResult(i).line_number(), result->GetTestPartResult(i).message());
        _exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace save_test
