// Decimal text of numbers for the driver's output and arguments: the shortest text that reads
// back as the same float, and a strict reader of decimal numbers. The standard library's
// conversions do both where it has them; where it has none for floating point (the web
// toolchain's library) the same results come from the C library's conversions.
#pragma once

#include <string>
#include <string_view>

// As std::to_chars(float) without a format: the fewest digits that read back as the same float,
// in fixed or scientific notation, whichever is shorter (fixed on a tie).
std::string ShortestFloatText(float value);
// A finite number in std::from_chars' general format, over the whole text: [-]digits[.digits]
// [e[+-]digits]; false for anything else (blanks, a '+' in front, hexadecimal, words such as
// "inf", text left over, a number beyond a double's range).
bool ReadDecimal(std::string_view text, double& value);

// The versions on the C library's conversions, used where the standard library has no
// floating-point to_chars / from_chars (and compared with those where it has them).
namespace decimal_text_c {
std::string ShortestFloatText(float value);
bool ReadDecimal(std::string_view text, double& value);
}  // namespace decimal_text_c
