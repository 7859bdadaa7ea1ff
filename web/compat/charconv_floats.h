// The web build's stand-in for what its standard library (clang 14's libc++) lacks: std::to_chars
// of a float (shortest form) and std::from_chars of a double (general format), from the C
// library's conversions in runtime/core/float_text. Every file of the web build sees it first
// (-include), so the game's files stay as they are; it names the core's header by its place in
// the tree, as no file of the build sees src/ itself.
#pragma once

#include <charconv>
#include <system_error>

#include "../../src/runtime/core/float_text.h"

#if !defined(__cpp_lib_to_chars)
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
  const string text = float_text::Shortest(value);
  if (size_t(last - first) < text.size()) return {last, errc::value_too_large};
  return {text.copy(first, text.size()) + first, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  bool out_of_range = false;
  const size_t length = float_text::Read(first, size_t(last - first), value, out_of_range);
  if (length == 0) return {first, errc::invalid_argument};
  return {first + length, out_of_range ? errc::result_out_of_range : errc()};
}
}  // namespace std
#endif
