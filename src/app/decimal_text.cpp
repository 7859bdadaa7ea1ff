#include "app/decimal_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace decimal_text_c {

std::string ShortestFloatText(float value) {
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

bool ReadDecimal(std::string_view text, double& value) {
  // The whole text must be one number of the general format; strtod alone would also take
  // blanks, a '+', hexadecimal and words such as "inf".
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  size_t before = digits(), after = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    after = digits();
  }
  if (before + after == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != text.size()) return false;
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  const double read = std::strtod(copy.c_str(), &end);
  if (errno == ERANGE || end != copy.c_str() + copy.size() || !std::isfinite(read)) return false;
  value = read;
  return true;
}

}  // namespace decimal_text_c

#if defined(__cpp_lib_to_chars)

std::string ShortestFloatText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : decimal_text_c::ShortestFloatText(value);
}

bool ReadDecimal(std::string_view text, double& value) {
  double read;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty() || !std::isfinite(read)) return false;
  value = read;
  return true;
}

#else

std::string ShortestFloatText(float value) { return decimal_text_c::ShortestFloatText(value); }
bool ReadDecimal(std::string_view text, double& value) { return decimal_text_c::ReadDecimal(text, value); }

#endif
