#include "runtime/core/float_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace float_text {

std::string Shortest(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0";
  // The correctly rounded text with the fewest significant digits that reads back as the value
  // (nine always do for a float).
  char text[64];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, double(std::fabs(value)));
    if (std::strtof(text, nullptr) == std::fabs(value)) break;
  }
  // text is "d.ddde[+-]XX": the significant digits without trailing zeros, and the exponent.
  std::string mantissa;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') mantissa += *p;
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int exponent = std::atoi(p + 1);

  std::string scientific = mantissa.substr(0, 1);
  if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += e;

  std::string fixed;
  const int whole = exponent + 1;  // digits before the point
  if (whole <= 0) {
    fixed = "0." + std::string(size_t(-whole), '0') + mantissa;
  } else if (size_t(whole) >= mantissa.size()) {
    // No fraction: every fixed text of the value is a whole number of that many digits, and of
    // those the value's own is the nearest (a float this large is a whole number).
    std::snprintf(text, sizeof text, "%.0f", double(std::fabs(value)));
    fixed = text;
  } else {
    fixed = mantissa.substr(0, size_t(whole)) + "." + mantissa.substr(size_t(whole));
  }
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::string General(double value) {
  // The streams' own conversion: num_put formats a double with "%.*g" at the stream's precision.
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.6g", value);
  return std::string(text, size_t(length));
}

size_t Read(const char* first, size_t size, double& value, bool& out_of_range) {
  out_of_range = false;
  // The number's extent by the general format's grammar; strtod alone would also take blanks,
  // a '+', hexadecimal and words.
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < size && first[i] >= '0' && first[i] <= '9') ++i;
    return i - start;
  };
  if (i < size && first[i] == '-') ++i;
  size_t before = digits(), after = 0;
  if (i < size && first[i] == '.') {
    size_t point = i++;
    after = digits();
    if (before == 0 && after == 0) i = point;
  }
  if (before + after == 0) return 0;
  if (i < size && (first[i] == 'e' || first[i] == 'E')) {
    size_t mark = i++;
    if (i < size && (first[i] == '+' || first[i] == '-')) ++i;
    if (digits() == 0) i = mark;  // an "e" with no digits is not part of the number
  }
  const std::string copy(first, i);
  errno = 0;
  const double read = std::strtod(copy.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(read)) out_of_range = true;
  else value = read;
  return i;
}

}  // namespace float_text
