// The table of operations: a kind is found by its number, and each row's three descriptions of its
// step agree: the exact step is the single-precision one without its rounding, the undone step
// and the inverse operation each take the exact step back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/model/operations.h"

namespace {

using puzzle::Int128;
using puzzle::Operation;
using puzzle::Ratio;

// Small whole values and counts, negative, zero and positive: every step of them is a fraction
// of small whole numbers, which single precision holds exactly, or a single rounding of one.
constexpr int kValues[] = {-7, -2, -1, 0, 1, 3, 12};
constexpr int kCounts[] = {-3, -1, 0, 1, 2, 5};

// Whether the exact value is this whole number.
bool Is(Ratio r, Int128 whole) { return r.den != 0 && r.num == whole * r.den; }

TEST(OperationTable, AKindIsFoundByItsNumberAndNoOtherNumberIsOne) {
  for (int32_t n = 0; n <= 5; ++n) {
    const Operation* op = puzzle::OperationOf(static_cast<ElementType>(n));
    ASSERT_NE(op, nullptr) << n;
    EXPECT_EQ(static_cast<int32_t>(op->type), n);
  }
  for (int32_t n : {-1, 6, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
    EXPECT_EQ(puzzle::OperationOf(static_cast<ElementType>(n)), nullptr) << n;
  EXPECT_EQ(puzzle::Operations().size(), 6u);
  EXPECT_EQ(puzzle::OperationOf(ElementType::起点)->role, puzzle::Role::Start);
  EXPECT_EQ(puzzle::OperationOf(ElementType::终点)->role, puzzle::Role::End);
}

TEST(OperationTable, EachExactStepIsItsSinglePrecisionStepWithoutTheRounding) {
  for (const Operation& op : puzzle::Operations())
    for (int v : kValues)
      for (int c : kCounts) {
        SCOPED_TRACE(std::string(op.name) + " " + std::to_string(v) + " " + std::to_string(c));
        const Ratio exact = op.exact({v, 1}, c);
        const float single = op.step(float(v), float(c));
        if (exact.den == 0) {
          EXPECT_FALSE(std::isfinite(single));  // no value: a division by zero
          continue;
        }
        EXPECT_EQ(single, float(exact.num) / float(exact.den));
      }
}

TEST(OperationTable, TheUndoneStepAndTheInverseTakeTheStepBack) {
  for (const Operation& op : puzzle::Operations())
    for (int v : kValues)
      for (int c : kCounts) {
        SCOPED_TRACE(std::string(op.name) + " " + std::to_string(v) + " " + std::to_string(c));
        const Ratio after = op.exact({v, 1}, c);
        if (after.den == 0) continue;
        const Ratio back = op.undo(after, c);
        // Only a step that loses the value (multiplying by 0) cannot be undone.
        if (back.den == 0) {
          EXPECT_TRUE(op.scales && c == 0);
        } else {
          EXPECT_TRUE(Is(back, v));
        }
        if (op.inverse && c != 0) {
          EXPECT_TRUE(Is(puzzle::OperationOf(*op.inverse)->exact(after, c), v));
        }
      }
}

}  // namespace
