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

// A month as the calendars lay it out: seven columns from Monday, a row a week, six rows at the
// most (a 31-day month that starts on a Saturday needs all six). Cell 0 is the first row's
// Monday; the cells before the 1st and after the last day belong to the months beside it.
struct MonthGrid {
  static constexpr int32_t kColumns = 7, kRows = 6, kCells = kColumns * kRows;

  int32_t first = 0;  // the day number of the 1st
  int32_t lead = 0;   // the cells before the 1st (its weekday)
  int32_t days = 0;   // the days the month has

  // The grid of a month from 1970-01 to 9999-12 (month 1 to 12); nullopt for any other.
  static std::optional<MonthGrid> Of(int32_t year, int32_t month);

  int32_t CellOf(int32_t day_of_month) const { return lead + day_of_month - 1; }  // day from 1
  int32_t DayNumberAt(int32_t cell) const { return first + cell - lead; }
  bool InMonth(int32_t cell) const { return cell >= lead && cell < lead + days; }

  // The centre of a cell in a grid of cells this wide and high, the whole grid of kColumns by
  // kRows centred on (0, 0) with y upwards.
  struct Point {
    float x, y;
  };
  static Point Centre(int32_t cell, float width, float height);
};
