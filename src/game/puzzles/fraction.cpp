// Exact running values; see fraction.h.
#include "game/puzzles/fraction.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace levels {
namespace {

using i128 = Int128;

i128 Abs(i128 v) { return v < 0 ? -v : v; }

i128 Gcd(i128 a, i128 b) {
  a = Abs(a);
  b = Abs(b);
  while (b != 0) {
    i128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// |f - target| as a fraction (numerator, denominator), in 128 bits: the numerator is at most
// 2^63 + 2^94, so it always fits.
struct Distance {
  i128 num, den;
};
Distance DistanceOf(const Fraction& f, int64_t target) {
  return {Abs(i128(f.numerator()) - i128(target) * f.denominator()), f.denominator()};
}

// -1, 0, 1 as a/b compares with c/d (b, d > 0); exact when the cross products fit 128 bits, which
// they do for every value a level can reach; otherwise by long double.
int Compare(Distance x, Distance y) {
  i128 left, right;
  if (!__builtin_mul_overflow(x.num, y.den, &left) && !__builtin_mul_overflow(y.num, x.den, &right))
    return (left > right) - (left < right);
  long double a = static_cast<long double>(x.num) / static_cast<long double>(x.den);
  long double b = static_cast<long double>(y.num) / static_cast<long double>(y.den);
  return (a > b) - (a < b);
}

}  // namespace

Fraction Fraction::Make(i128 num, i128 den) {
  if (den == 0) return Special(State::Undefined);
  if (den < 0) {
    num = -num;
    den = -den;
  }
  constexpr i128 kMax = std::numeric_limits<int64_t>::max();
  // Most steps keep a whole value whole, and almost all stay within 64 bits: those need no
  // division in 128 bits.
  if (den == 1) return Abs(num) > kMax ? Special(State::TooLarge) : Fraction(int64_t(num), 1);
  if (Abs(num) <= kMax && den <= kMax) {
    const auto n = int64_t(num), d = int64_t(den);
    const int64_t g = std::gcd(n, d);
    return Fraction(n / g, d / g);
  }
  i128 g = Gcd(num, den);
  if (g > 1) {
    num /= g;
    den /= g;
  }
  if (Abs(num) > kMax || den > kMax) return Special(State::TooLarge);
  return Fraction(int64_t(num), int64_t(den));
}

Fraction Fraction::After(const Detail& node) const { return Through<&puzzle::Operation::exact>(node); }

Fraction Fraction::Before(const Detail& node) const { return Through<&puzzle::Operation::undo>(node); }

template <auto step>
Fraction Fraction::Through(const Detail& node) const {
  if (!known()) return *this;
  // A step with no value (a division by 0) leaves a denominator of 0, which Make reads as
  // undefined.
  return puzzle::WithOperation(
      node.type,
      [&](auto row) {
        const puzzle::Ratio value = (puzzle::kOperations[row].*step)({num_, den_}, node.count);
        return Make(value.num, value.den);
      },
      [&] { return *this; });
}

int Fraction::CompareDistances(const Fraction& a, int64_t target_a, const Fraction& b, int64_t target_b) {
  if (!a.known() || !b.known()) return int(!a.known()) - int(!b.known());
  return Compare(DistanceOf(a, target_a), DistanceOf(b, target_b));
}

bool Fraction::Within(int64_t target, int64_t tolerance_numerator, int64_t tolerance_denominator) const {
  if (!known()) return false;
  return Compare(DistanceOf(*this, target), {tolerance_numerator, tolerance_denominator}) <= 0;
}

double Fraction::Magnitude() const {
  if (!known()) return std::numeric_limits<double>::infinity();
  return std::fabs(ToDouble());
}

double Fraction::ToDouble() const {
  if (!known()) return std::numeric_limits<double>::quiet_NaN();
  return double(num_) / double(den_);
}

std::string Fraction::Text() const {
  switch (state_) {
    case State::Undefined: return "undefined";
    case State::TooLarge: return "too large";
    case State::Value: break;
  }
  return den_ == 1 ? std::to_string(num_) : std::to_string(num_) + "/" + std::to_string(den_);
}

}  // namespace levels
