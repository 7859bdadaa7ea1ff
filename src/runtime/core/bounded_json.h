// Parsing JSON that comes from outside the program (the save file, the level tables, the scene,
// the ad settings): every error the parser can raise comes back as a reason, nesting is limited
// while the text is read (before any deep document exists), and what a reason quotes of the
// text or of a value is cut short. Every reader of outside data parses through here: the game's
// into a flat document (Read), the tools that change a document and write it again into the
// library's own (Parse), within the same bounds and with the same reasons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/core/json_document.h"
#include "runtime/core/result.h"

class BoundedJson {
public:
  // Arrays and objects inside one another; no file the game reads needs more than a dozen.
  static constexpr int kMaxDepth = 64;
  // The longest reason: the library's messages run to about 170 characters before the token
  // they quote, so the cut keeps the message and a piece of the token.
  static constexpr size_t kReasonBytes = 200;

  // The document, or why there is none: a text longer than `max_bytes`, nesting deeper than
  // `max_depth`, text that is not JSON (a NUL byte before the end among it), a number too large
  // for a double. The reason quotes at most a short piece of the text. Linear in the text.
  //
  // An array or object that opens inside `kept_depth` others is read and checked like the rest
  // but kept empty: a reader whose records hold only scalars at that depth refuses it just as
  // it would with its contents, and never pays for what it would not read.
  static Result<JsonDocument> Read(std::string_view text, size_t max_bytes, int max_depth = kMaxDepth,
                                   int kept_depth = kMaxDepth);

  // All of the bounds Read keeps, for a reader that sets more of them.
  struct Limits {
    size_t max_bytes = 0;
    int max_depth = kMaxDepth;
    int kept_depth = kMaxDepth;
    // Arrays and objects in the whole text: the reader's own measure of a text's size, where
    // what it reads nests without a bound of its own (a scene's objects).
    size_t max_containers = SIZE_MAX;
  };
  static Result<JsonDocument> Read(std::string_view text, const Limits& limits);

  // The same text, within the same bounds, as the library's own document.
  static Result<nlohmann::json> Parse(std::string_view text, const Limits& limits);

  // The text a reader hands the parser: the whole text, or the text before a NUL byte that ends
  // it (the parser would take any NUL for the end); a NUL before the last byte is refused.
  static Result<std::string_view> WholeText(std::string_view text);

  // The reasons Read gives, for readers that drive the parser themselves (SAX): a parser error
  // (its message cut short) and nesting beyond the limit.
  static std::string Reason(const nlohmann::json::exception& e);
  static std::string TooDeepReason(int max_depth = kMaxDepth);

  // A value as a reason quotes it: a scalar as its JSON text (cut short), an array or object
  // by its kind, never walked.
  static std::string Brief(const JsonValue& value);
};
