// The running value in exact arithmetic, as a player doing the sums by hand has it: a reduced
// fraction of 64-bit integers. The level tool works every path both in this and in the game's
// single precision, so a level where rounding would decide a path (one way or the other) is found
// before it ships.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/detail.h"
#include "game/model/operations.h"

namespace levels {

// Wide enough for every product of two 64-bit numbers, so exact comparisons never overflow.
using Int128 = puzzle::Int128;

class Fraction {
public:
  enum class State : uint8_t {
    Value,      // a number
    Undefined,  // a division by zero happened on the way: never any number again
    TooLarge,   // a numerator or denominator left 64 bits: the exact value is not known
  };

  Fraction() = default;
  static Fraction Whole(int64_t n) { return Fraction(n, 1); }

  State state() const { return state_; }
  bool known() const { return state_ == State::Value; }
  int64_t numerator() const { return num_; }
  int64_t denominator() const { return den_; }  // > 0
  bool whole() const { return known() && den_ == 1; }
  bool Equals(int64_t n) const { return known() && den_ == 1 && num_ == n; }

  // -1, 0 or 1 as |a - target_a| is less than, equal to or more than |b - target_b|, exactly; a
  // value that is not known is farther than any number (and as far as another such value).
  static int CompareDistances(const Fraction& a, int64_t target_a, const Fraction& b, int64_t target_b);
  // |this - target| <= tolerance, exactly.
  bool Within(int64_t target, int64_t tolerance_numerator, int64_t tolerance_denominator) const;
  // |value|, or a huge number when not known.
  double Magnitude() const;
  double ToDouble() const;
  std::string Text() const;  // "7", "-7/2", "undefined", "too large"

  // One step of the judging rule, exactly, as the kind's row of the operations has it (start and
  // addition add, subtraction and end subtract, multiplication multiplies, division divides); any
  // other kind leaves the value.
  Fraction After(const Detail& node) const;
  // The step undone: the value a path must hold before `node` to hold this one after it, as a
  // player working back from the target reckons it. Multiplication by 0 cannot be undone (any
  // value gives 0), nor division by 0: both leave no known value.
  Fraction Before(const Detail& node) const;

private:
  // The exact step of the kind's row that `step` names (exact or undo).
  template <auto step>
  Fraction Through(const Detail& node) const;
  Fraction(int64_t num, int64_t den) : num_(num), den_(den) {}
  static Fraction Make(Int128 num, Int128 den);
  static Fraction Special(State s) {
    Fraction f;
    f.state_ = s;
    return f;
  }
  int64_t num_ = 0, den_ = 1;
  State state_ = State::Value;
};

}  // namespace levels
