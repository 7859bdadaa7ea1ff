// The board of a calendar day; see daily_board.h.
#include "game/puzzles/daily_board.h"

#include <cstdio>

namespace {

// Monday to Sunday: two days of the first band, then a step up most days.
constexpr int kWeekBands[7] = {1, 1, 2, 3, 3, 4, 5};

bool Digits(std::string_view text, size_t from, size_t count, int& out) {
  out = 0;
  for (size_t k = from; k < from + count; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    out = out * 10 + (text[k] - '0');
  }
  return true;
}

int DaysIn(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<DailyBoard> DailyBoard::Of(std::string_view date) {
  DailyBoard d;
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  if (!Digits(date, 0, 4, d.year) || !Digits(date, 5, 2, d.month) || !Digits(date, 8, 2, d.day)) return std::nullopt;
  if (d.year < 2000 || d.year > 2099 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month))
    return std::nullopt;
  return d;
}

// The proleptic Gregorian calendar's day numbers, by the civil-from-days and days-from-civil
// algorithms in integer arithmetic (eras of 400 years, years starting in March).
DailyBoard DailyBoard::FromDayNumber(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  DailyBoard d;
  d.day = int(doy - (153 * mp + 2) / 5 + 1);
  d.month = int(mp < 10 ? mp + 3 : mp - 9);
  d.year = int(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

int64_t DailyBoard::DayNumber() const {
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string DailyBoard::Date() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year % 10000, month % 100, day % 100);
  return text;
}

// 1970-01-01 was a Thursday.
int DailyBoard::Weekday() const { return int(((DayNumber() + 3) % 7 + 7) % 7); }

int DailyBoard::BandOf(int weekday) { return kWeekBands[((weekday % 7) + 7) % 7]; }

BoardCode DailyBoard::Code() const { return BoardCode::Generated(BandOf(Weekday()), uint32_t(DayNumber())); }
