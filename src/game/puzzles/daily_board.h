// The board of a calendar day: every player gets the same one that day, made from the date alone.
// Its seed is the day's number (days since 1970-01-01) and its band the weekday's: easy on
// Monday, the hardest band on Sunday. A date is written YYYY-MM-DD; the game passes the player's
// local date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/puzzles/board_code.h"

class DailyBoard {
public:
  int year = 1970, month = 1, day = 1;

  // A date as YYYY-MM-DD from 2000-01-01 to 2099-12-31, or nothing.
  static std::optional<DailyBoard> Of(std::string_view date);
  // The date `days` days after 1970-01-01.
  static DailyBoard FromDayNumber(int64_t days);

  std::string Date() const;   // YYYY-MM-DD
  int64_t DayNumber() const;  // days since 1970-01-01
  int Weekday() const;        // 0 Monday ... 6 Sunday
  DailyBoard Next(int days = 1) const { return FromDayNumber(DayNumber() + days); }

  // The band of a weekday's board: it rises through the week.
  static int BandOf(int weekday);
  // The code of the day's board: a generated board of the weekday's band and the day's seed.
  BoardCode Code() const;
};
