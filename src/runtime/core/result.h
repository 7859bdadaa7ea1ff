// What a step that can fail hands back across a module's boundary: its value, or why it failed,
// as a sentence its caller can log or wrap ("cannot open it: Permission denied");
// `return Failure{"why"};` converts to any Result. A module reports a failure in the one way that
// fits the kind of step, and only these:
//   - a step whose caller decides what a failure means (a reader of outside data, a file step,
//     loading a scene, opening the window, writing a picture) returns a Result;
//   - a step that stops part-way and keeps what it did returns that part beside the Result of the
//     step (FileRead: what is at the path, and its bytes; NumberList::Prefix: the numbers before
//     the bad piece);
//   - a loader the game calls where a failure is only to be said and survived, as the game's
//     failures are (a resource, a level table, the ads settings, the start of a session), writes
//     why to the log once and hands back nothing (std::nullopt, nullptr, false); the reader it
//     is built on returns a Result;
//   - a parse whose only failure is that the text is not one (a colour, a panel's number) hands
//     back nothing (std::nullopt) and its caller says so in its own words.
// No exception leaves a module: a reader that throws inside itself (the scene file, the table
// records, the save's record) catches at its entry and returns a Result. The JSON library's
// mapping of a record (from_json) can only throw, so the table records throw there, and whoever
// maps a table with it catches. The simulated SDKs report as the SDKs they stand for do: to
// listeners, with a code and a message.
#pragma once

#include <optional>
#include <string>
#include <utility>

// Why a step failed.
struct Failure {
  std::string why;
};

template <typename T = void>
class [[nodiscard]] Result {
public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : error_(std::move(failure.why)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Empty when the step succeeded.
  const std::string& error() const { return error_; }

  // Only on success.
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

private:
  std::optional<T> value_;
  std::string error_;
};

// A step with nothing to hand back but whether it worked.
template <>
class [[nodiscard]] Result<void> {
public:
  Result() = default;
  Result(Failure failure) : failed_(true), error_(std::move(failure.why)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

private:
  bool failed_ = false;
  std::string error_;
};
