// What an error line may quote of outside data: a short piece, so a damaged file or a long bad
// value cannot flood the log. Every reader of outside data quotes through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// In bytes: enough to recognise a value, short enough for one log line.
inline constexpr size_t kExcerptBytes = 40;

// At most `max` bytes of `text`, cut on a UTF-8 character boundary, with "..." when cut.
std::string Excerpt(std::string_view text, size_t max = kExcerptBytes);
