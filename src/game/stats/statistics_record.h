// The player's statistics as plain values, within their bounds, and the JSON text of the file
// that keeps them: for each tier the levels won, the levels started and the answers shown; the
// challenge's runs (how many, the best, the latest ones); the daily boards solved, one entry a
// day. It knows no file, singleton or log, so the statistics service and tests share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/tiers.h"
#include "runtime/core/result.h"

class StatisticsRecord {
public:
  // The latest challenge runs kept (the statistics screen charts them all) and the daily days
  // kept: more than ten years of them, beyond which the oldest go.
  static constexpr size_t kRunsKept = 30;
  static constexpr size_t kDaysKept = 4000;
  // A count stops here rather than wrap; a file with a larger one is refused.
  static constexpr int64_t kMaxCount = 2'000'000'000;
  // Larger than the text of any record within the bounds above; a larger file is refused
  // before it is read.
  static constexpr size_t kMaxBytes = 512 * 1024;

  struct TierCounts {
    int64_t won = 0;       // levels won
    int64_t attempts = 0;  // levels started
    int64_t answers = 0;   // answers shown
  };
  struct DailyDay {
    int32_t day = 0;       // its day number (CalendarDate)
    double seconds = 0;    // the fastest win of that day's board
    bool streak = false;   // won on its own day, so it counts for the streak
  };

  std::array<TierCounts, kTierCount> tiers{};
  int64_t runs_played = 0;
  int32_t best_run = 0;
  std::vector<int32_t> last_runs;  // oldest first, at most kRunsKept
  std::vector<DailyDay> days;      // by day, oldest first, one entry a day, at most kDaysKept

  // The changes the game records; each keeps the bounds (a count stops at kMaxCount, the oldest
  // run or day goes). A tier number that is no tier changes nothing and gives false.
  bool CountAttempt(int32_t tier);
  bool CountWin(int32_t tier);
  bool CountAnswer(int32_t tier);
  void AddRun(int32_t levels_won);
  // A win of the board of `day`: the faster time stands, and a win on its own day makes it count.
  void AddDailyWin(int32_t day, double seconds, bool counts_for_streak);

  // The entry of a day; nullptr when it was not solved.
  const DailyDay* Daily(int32_t day) const;
  // Days solved on their own day in a row, ending at `today` or, when today is not solved yet,
  // at the day before; 0 when neither is.
  int Streak(int32_t today) const;

  // The file's text: compact JSON.
  std::string Encode() const;
  // Reads a file's text into `out` (a fresh record, so missing keys keep fresh values); fails
  // with why the text is not a record the game wrote (not JSON, a field of the wrong kind, a
  // count out of range, a list beyond its bound, days out of order).
  static Result<> Decode(std::string_view text, StatisticsRecord& out);
};
