// The board of a calendar day; see daily_board.h.
#include "game/puzzles/daily_board.h"

#include <algorithm>

#include "game/model/calendar_date.h"

namespace {

// Monday to Sunday: two days of the first band, then a step up most days.
constexpr int kWeekBands[7] = {1, 1, 2, 3, 3, 4, 5};

}  // namespace

std::optional<DailyBoard> DailyBoard::Of(std::string_view date) {
  const std::optional<int32_t> number = CalendarDate::DayNumber(date);
  if (!number) return std::nullopt;
  const DailyBoard d = FromDayNumber(*number);
  if (d.year < 2000 || d.year > 2099) return std::nullopt;
  return d;
}

DailyBoard DailyBoard::FromDayNumber(int64_t days) {
  const CalendarDate::Parts parts = CalendarDate::PartsOf(int32_t(std::clamp<int64_t>(days, 0, CalendarDate::LastDayNumber())));
  DailyBoard d;
  d.year = parts.year;
  d.month = parts.month;
  d.day = parts.day;
  return d;
}

int64_t DailyBoard::DayNumber() const { return CalendarDate::DayNumber(year, month, day).value_or(0); }

std::string DailyBoard::Date() const { return CalendarDate::Text(int32_t(DayNumber())); }

int DailyBoard::Weekday() const { return CalendarDate::Weekday(int32_t(DayNumber())); }

int DailyBoard::BandOf(int weekday) { return kWeekBands[((weekday % 7) + 7) % 7]; }

BoardCode DailyBoard::Code() const { return BoardCode::Generated(BandOf(Weekday()), uint32_t(DayNumber())); }
