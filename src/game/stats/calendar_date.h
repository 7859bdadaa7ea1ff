// Calendar dates as the player's statistics write them ("2026-12-25", the proleptic Gregorian
// calendar) and as day numbers (days since 1970-01-01), so that days in a row are numbers in a
// row across months, years and leap days.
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
};
