// Cutting blanks off both ends of a piece of text: the number lists of the level tables, the ad
// settings' numbers, the driver's command lines and the lines of the desktop's user-dirs file are
// all trimmed with it.
#pragma once

#include <string_view>

// The blanks of the C locale: space, tab, carriage return, line feed, form feed, vertical tab.
inline constexpr std::string_view kBlanks = " \t\r\n\f\v";

inline std::string_view Trim(std::string_view text, std::string_view blanks = kBlanks) {
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
