#include "runtime/core/debug.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace {
struct Registry {
  std::mutex mutex;
  std::vector<std::pair<int, Debug::Listener>> listeners;
  int next_id = 1;
  bool echo = true;
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
  Registry& r = registry();
  std::string line(text);
  std::vector<Listener> listeners;
  bool echo;
  {
    std::lock_guard lock(r.mutex);
    echo = r.echo;
    for (auto& [id, l] : r.listeners) listeners.push_back(l);
  }
  if (echo) std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "E" : "I", line.c_str());
  for (auto& l : listeners) l(level, line);
}

int Debug::AddListener(Listener listener) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  int id = r.next_id++;
  r.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Debug::RemoveListener(int id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.listeners, [id](auto& p) { return p.first == id; });
}

void Debug::SetEcho(bool echo) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.echo = echo;
}

struct LogCapture::State {
  std::mutex mutex;
  std::deque<Line> lines;
  size_t keep;
};

LogCapture::LogCapture(size_t keep) : state_(std::make_shared<State>()) {
  state_->keep = keep;
  std::weak_ptr<State> weak = state_;
  id_ = Debug::AddListener([weak](LogLevel level, const std::string& text) {
    if (auto s = weak.lock()) {
      std::lock_guard lock(s->mutex);
      if (s->keep == 0) return;
      if (s->lines.size() == s->keep) s->lines.pop_front();
      s->lines.push_back({level, text});
    }
  });
}

LogCapture::~LogCapture() { Debug::RemoveListener(id_); }

std::vector<LogCapture::Line> LogCapture::Take() {
  std::lock_guard lock(state_->mutex);
  std::vector<Line> lines(std::make_move_iterator(state_->lines.begin()), std::make_move_iterator(state_->lines.end()));
  state_->lines.clear();
  return lines;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->lines.begin(), state_->lines.end(),
                     [&](const Line& l) { return l.level == level && l.text == text; });
}
