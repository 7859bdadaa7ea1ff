// Today's date on the player's calendar, as YYYY-MM-DD: the device's local date, or a day fixed
// for the session (the headless driver's --date and `date`, so a run is the same on any day).
#pragma once

#include <string>

class LocalDate {
public:
  static std::string Today();
  // Fixes the day for this session; an empty text gives the device's date back.
  static void Fix(std::string date);
};
