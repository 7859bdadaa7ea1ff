// The statistics service: keeps the player's statistics (StatisticsRecord) in the file
// "Statistics.json" beside the save in the application's data directory, and never in the save.
// The game flow records each moment as it happens (a level started, won, its answer shown, a
// challenge run ended, a daily board solved); the statistics screen and the driver read them.
//
// The file is read once, before the first record or when the game starts, and replaced
// atomically after every change. A missing file gives fresh statistics; one that cannot be read
// is moved aside, never overwritten, and the statistics start fresh; one that cannot be written
// leaves a log line, and the statistics stay in memory while play goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/common/singleton.h"
#include "game/stats/statistics_record.h"

class Statistics : public Singleton<Statistics> {
public:
  // Joined to the data directory as plain text, as the save's name is, hence the leading slash.
  std::string fileName = "/Statistics.json";

  // Reads the file, once a session; later calls do nothing.
  void Load();

  // The game flow's moments. A tier number that is no tier is refused with a log line.
  void RecordAttempt(int32_t tier);
  void RecordWin(int32_t tier);
  void RecordAnswer(int32_t tier);
  // A challenge run that ended with `levels_won` levels won.
  void RecordChallengeRun(int32_t levels_won);
  // A win of the daily board of `date` (YYYY-MM-DD) in `seconds`; `counts_for_streak` when it
  // was played on its own day. A date that is no calendar date is refused with a log line.
  void RecordDailyWin(const std::string& date, double seconds, bool counts_for_streak);

  bool DailySolved(const std::string& date) const;
  // The days solved in a row, on their own days, that end today or yesterday (`today` as
  // YYYY-MM-DD); 0 when neither is solved, or `today` is no date.
  int DailyStreak(const std::string& today) const;
  // Every day solved, as YYYY-MM-DD, oldest first.
  std::vector<std::string> DailyDaysSolved() const;

  const StatisticsRecord& record() const { return record_; }

private:
  // Writes the file after a change; false, with a log line, when it could not.
  bool Save();
  // Moves an unreadable file out of the way; false when even that failed.
  bool MoveAside(const std::string& path, const std::string& why);
  // The file's path; empty, with a log line the first time, when the platform has no storage.
  std::string Path();

  StatisticsRecord record_;
  bool loaded_ = false;
  bool said_no_storage_ = false;
  bool said_not_written_ = false;
  // A file that could be neither read nor moved aside: it is never replaced.
  std::string blocked_path_;
};
