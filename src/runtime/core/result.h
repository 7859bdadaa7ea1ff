// What a step that can fail hands back across a module's boundary: its value, or why it failed,
// as a sentence its caller can log or wrap ("cannot open it: Permission denied"). Every module
// reports failures this one way; `return Failure{"why"};` converts to any Result.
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
