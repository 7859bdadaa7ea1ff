// Parsing JSON that comes from outside the program (the save file, the level tables, the scene,
// the ad settings): every error the parser can raise comes back as a reason, nesting is limited
// while the text is read (before any deep document exists), and what a reason quotes of the
// text or of a value is cut short. Every reader of outside data parses through here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class BoundedJson {
public:
  // Arrays and objects inside one another; no file the game reads needs more than a dozen.
  static constexpr int kMaxDepth = 64;
  // What a reason quotes of a text or a value, in bytes.
  static constexpr size_t kExcerptBytes = 40;

  // The document, or nothing with the reason in `error`: a text longer than `max_bytes`, nesting
  // deeper than `max_depth`, text that is not JSON, a number too large for a double. The
  // reason quotes at most a short piece of the text.
  static std::optional<nlohmann::json> Parse(std::string_view text, size_t max_bytes, std::string& error,
                                             int max_depth = kMaxDepth);

  // At most `max` bytes of `text`, cut on a UTF-8 character boundary, with "..." when cut.
  static std::string Excerpt(std::string_view text, size_t max = kExcerptBytes);

  // A value as a reason quotes it: a scalar as its JSON text (cut short), an array or object
  // by its kind, never walked.
  static std::string Brief(const nlohmann::json& value);
};
