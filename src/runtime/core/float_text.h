// Decimal text of floating-point numbers on the C library's conversions, for a standard library
// that has no floating-point std::to_chars / std::from_chars (the web toolchain's clang 14
// library): the same results as those, which the web build supplies from here. General gives
// what a default-formatted std::ostream prints, without the streams' locale machinery.
#pragma once

#include <cstddef>
#include <string>

namespace float_text {
// As std::to_chars(float) without a format: the fewest digits that read back as the same float,
// in fixed or scientific notation, whichever is shorter (fixed on a tie).
std::string Shortest(float value);
// As a std::ostream with its default format prints a double (or a float, widened): printf's %g
// at 6 significant digits ("0.1", "1e+06", "123457", "-0", "inf", "nan").
std::string General(double value);
// As std::from_chars(double) in the general format: the length of the longest number at the start
// of [first, first + size) ([-]digits[.digits][e[+-]digits]; no blanks, '+', hexadecimal or
// words such as "inf"), 0 when there is none; `value` is set when it is in a double's range,
// `out_of_range` tells when it is not.
size_t Read(const char* first, size_t size, double& value, bool& out_of_range);
}  // namespace float_text
