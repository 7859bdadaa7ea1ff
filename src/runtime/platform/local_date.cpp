// Today's date; see local_date.h.
#include "runtime/platform/local_date.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "runtime/core/session.h"
#include "runtime/platform/api/platform.h"

namespace {
struct Fixed {
  std::mutex mutex;
  std::string date;
};
}  // namespace

std::string LocalDate::Today() {
  {
    Fixed& f = Session::Get<Fixed>();
    std::lock_guard lock(f.mutex);
    if (!f.date.empty()) return f.date;
  }
  // The local calendar (the browser's time zone on the page, the TZ setting on the desktop).
  const std::time_t now = std::chrono::system_clock::to_time_t(Platform::Current().Now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", (local.tm_year + 1900) % 10000, (local.tm_mon + 1) % 100,
                local.tm_mday % 100);
  return text;
}

void LocalDate::Fix(std::string date) {
  Fixed& f = Session::Get<Fixed>();
  std::lock_guard lock(f.mutex);
  f.date = std::move(date);
}
