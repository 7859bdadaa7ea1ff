// The table loader: turns the JSON level tables (the chapter table, a level's node table) into
// records. The game controller loads the chapter table at start-up and board loading a node
// table on every board; the level tool reads every table through here too. Nothing is cached.
//
// Failures are log lines, never exceptions: a missing table (or a name that would leave the
// assets root) logs "没有该文件,请检查配置表"; a text that is not JSON, or JSON that is not the
// record (a wrong member kind), logs the parser's error. Either way no record comes back and the
// caller's operation stops there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/model/detail.h"
#include "runtime/core/json_document.h"
#include "runtime/core/result.h"

class ReadeData {
public:
  // "Tables/" + name, mapped onto a new T.
  template <typename T>
  static std::optional<T> ReadeJson(std::string_view name) {
    auto text = LoadTable(name);
    if (!text) return std::nullopt;
    return FromText<T>(*text);
  }

  // Checks for the resource "Tables/" + name (logging the missing-table error when it is not
  // there), then, whatever that found, reads name + ".json" from the read-only data folder and
  // maps that onto a new T. A file missing there is logged with the same error.
  template <typename T>
  static std::optional<T> ReadJsonWithStreamingAssets(std::string_view name) {
    LoadTable(name);
    auto text = LoadStreamingFile(name);
    if (!text) return std::nullopt;
    return FromText<T>(*text);
  }

  // Maps a table's text onto a new T, logging the parser's error on failure.
  template <typename T>
  static std::optional<T> FromText(std::string_view text) {
    Result<T> record = Parse<T>(text);
    if (!record) {
      LogParseError(record.error());
      return std::nullopt;
    }
    return std::move(*record);
  }

  // The same without a log line: the record, or why the text is not one.
  template <typename T>
  static Result<T> Parse(std::string_view text) {
    // Board loading reads a node table on every board, so that one is mapped as it is parsed,
    // without building a document first; it gives the same records and the same errors.
    if constexpr (std::is_same_v<T, Details>) return ParseNodeTable(text);
    else return ParseDocument<T>(text);
  }

  static constexpr const char* kMissingTable = "没有该文件,请检查配置表";
  // The largest table text read: far above the whole chapter table of every tier.
  static constexpr size_t kMaxTableBytes = size_t(1) << 20;

private:
  template <typename T>
  static Result<T> ParseDocument(std::string_view text) {
    Result<JsonDocument> json = ParseJson(text, T::kValueDepth);
    if (!json) return Failure{json.error()};
    try {
      T record;
      from_json(json->root(), record);
      return record;
    } catch (const std::exception& e) {
      // The members' own errors are short; a library error is cut like any other.
      return Failure{ShortReason(e.what())};
    }
  }

  static Result<Details> ParseNodeTable(std::string_view text);
  static std::optional<std::string> LoadTable(std::string_view name);
  static std::optional<std::string> LoadStreamingFile(std::string_view name);
  static Result<JsonDocument> ParseJson(std::string_view text, int value_depth);
  static void LogParseError(const std::string& error);
  static std::string TooLong(size_t bytes);
  static std::string ShortReason(std::string_view what);
};
