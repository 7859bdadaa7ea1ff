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

#include "runtime/core/result.h"

class BoundedJson {
public:
  // Arrays and objects inside one another; no file the game reads needs more than a dozen.
  static constexpr int kMaxDepth = 64;
  // The longest reason: the library's messages run to about 170 characters before the token
  // they quote, so the cut keeps the message and a piece of the token.
  static constexpr size_t kReasonBytes = 200;

  // The document, or why there is none: a text longer than `max_bytes`, nesting deeper than
  // `max_depth`, text that is not JSON, a number too large for a double. The reason quotes at
  // most a short piece of the text.
  static Result<nlohmann::json> Parse(std::string_view text, size_t max_bytes, int max_depth = kMaxDepth);

  // The reasons Parse gives, for readers that drive the parser themselves (SAX): a parser error
  // (its message cut short) and nesting beyond the limit.
  static std::string Reason(const nlohmann::json::exception& e);
  static std::string TooDeepReason(int max_depth = kMaxDepth);

  // A value as a reason quotes it: a scalar as its JSON text (cut short), an array or object
  // by its kind, never walked.
  static std::string Brief(const nlohmann::json& value);
};
