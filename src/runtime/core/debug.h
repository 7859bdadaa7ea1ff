// The runtime's debug log: information and error lines, written to stderr and handed to any
// listener (the headless driver and tests capture lines this way). Safe to call from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <vector>
#include <string>
#include <string_view>

enum class LogLevel { Info, Error };

class Debug {
public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  static void Log(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Adds a listener and returns its id; RemoveListener(id) takes it away again.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Whether lines also go to stderr (on by default; the driver and tests turn it off).
  static void SetEcho(bool echo);
};

// Captures every log line while it lives, or the latest `keep` of them between takes; for tests
// and the driver's `log` command.
class LogCapture {
public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit LogCapture(size_t keep = std::numeric_limits<size_t>::max());
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines since the last Take(), oldest first.
  std::vector<Line> Take();
  bool Contains(LogLevel level, std::string_view text) const;

private:
  struct State;
  std::shared_ptr<State> state_;
  int id_;
};
