// Calendar dates as the game writes them ("2026-12-25", the proleptic Gregorian calendar: the
// statistics' days, the daily boards' dates) and as day numbers (days since 1970-01-01), so that
// days in a row are numbers in a row across months, years and leap days. Today's date is the
// platform's (LocalDate).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CalendarDate {
public:
  // The day number of "YYYY-MM-DD" (four-digit year from 1970, two-digit month and day);
  // nullopt for text of another shape or a day the calendar has not (2026-02-29).
  static std::optional<int32_t> DayNumber(std::string_view date);
  // The date of a day number from 0 (1970-01-01) to that of 9999-12-31; other numbers are
  // held to those ends.
  static std::string Text(int32_t day_number);
  // The day number of 9999-12-31, the last date the text has room for.
  static int32_t LastDayNumber();

  // The day number of a year, month (1 to 12) and day; nullopt for a day the calendar has not.
  static std::optional<int32_t> DayNumber(int32_t year, int32_t month, int32_t day);
  struct Parts {
    int32_t year, month, day;  // month and day from 1
  };
  static Parts PartsOf(int32_t day_number);
  // 0 for a Monday, up to 6 for a Sunday.
  static int32_t Weekday(int32_t day_number);
  static int32_t DaysInMonth(int32_t year, int32_t month);
};
