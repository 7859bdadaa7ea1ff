// Calendar dates and day numbers; see calendar_date.h.
#include "game/model/calendar_date.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
using namespace std::chrono;

int32_t NumberOf(const year_month_day& date) { return int32_t(sys_days(date).time_since_epoch().count()); }
}  // namespace

std::optional<int32_t> CalendarDate::DayNumber(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  int fields[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f) {
    for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
      if (date[i] < '0' || date[i] > '9') return std::nullopt;
      fields[f] = fields[f] * 10 + (date[i] - '0');
    }
  }
  if (fields[0] < 1970) return std::nullopt;
  const year_month_day ymd{year(fields[0]), month(unsigned(fields[1])), day(unsigned(fields[2]))};
  if (!ymd.ok()) return std::nullopt;
  return NumberOf(ymd);
}

std::string CalendarDate::Text(int32_t day_number) {
  const year_month_day ymd{sys_days(days(std::clamp(day_number, 0, LastDayNumber())))};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
  return text;
}

int32_t CalendarDate::LastDayNumber() { return NumberOf(year(9999) / December / 31); }

std::optional<int32_t> CalendarDate::DayNumber(int32_t y, int32_t m, int32_t d) {
  if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const year_month_day ymd{year(y), month(unsigned(m)), day(unsigned(d))};
  if (!ymd.ok()) return std::nullopt;
  return NumberOf(ymd);
}

CalendarDate::Parts CalendarDate::PartsOf(int32_t day_number) {
  const year_month_day ymd{sys_days(days(std::clamp(day_number, 0, LastDayNumber())))};
  return {int32_t(ymd.year()), int32_t(unsigned(ymd.month())), int32_t(unsigned(ymd.day()))};
}

int32_t CalendarDate::Weekday(int32_t day_number) {
  // 1970-01-01 was a Thursday.
  return ((day_number % 7 + 7) % 7 + 3) % 7;
}

int32_t CalendarDate::DaysInMonth(int32_t y, int32_t m) {
  return int32_t(unsigned((year(y) / month(unsigned(std::clamp(m, 1, 12))) / last).day()));
}

std::optional<MonthGrid> MonthGrid::Of(int32_t year, int32_t month) {
  const std::optional<int32_t> first = CalendarDate::DayNumber(year, month, 1);
  if (!first) return std::nullopt;
  return MonthGrid{*first, CalendarDate::Weekday(*first), CalendarDate::DaysInMonth(year, month)};
}

MonthGrid::Point MonthGrid::Centre(int32_t cell, float width, float height) {
  return {width * (float(cell % kColumns) - float(kColumns - 1) / 2), height * (float(kRows - 1) / 2 - float(cell / kColumns))};
}
