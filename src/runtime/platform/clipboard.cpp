// The system clipboard; see clipboard.h.
#include "runtime/platform/clipboard.h"

#include <mutex>

#include "runtime/core/session.h"

namespace {
struct State {
  std::mutex mutex;
  Clipboard::Writer writer;
  std::string last;
};
}  // namespace

void Clipboard::SetWriter(Writer writer) {
  State& s = Session::Get<State>();
  std::lock_guard lock(s.mutex);
  s.writer = std::move(writer);
}

bool Clipboard::Copy(const std::string& text) {
  State& s = Session::Get<State>();
  Writer writer;
  {
    std::lock_guard lock(s.mutex);
    s.last = text;
    writer = s.writer;
  }
  return !writer || writer(text);
}

std::string Clipboard::LastCopied() {
  State& s = Session::Get<State>();
  std::lock_guard lock(s.mutex);
  return s.last;
}
