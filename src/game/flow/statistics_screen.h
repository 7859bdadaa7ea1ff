// The statistics screen, opened from the tier choice: for each tier the levels won, started and
// answered; the challenge's best run, how many were played and the latest ones as a bar chart;
// the daily streak and a month's calendar of the days solved, month by month back to the first.
// It shows the statistics service's record as it is when the screen opens or turns a month; the
// bars and the calendar's days are pooled copies of the templates "Runs/Chart/Bar" and
// "Daily/Days/Day", laid out here: "Bar1" is the oldest run shown, "Day1" the month's first day.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SceneObject;
class StatisticsRecord;

class StatisticsScreen {
public:
  // The screen's objects, below the object "Stats" of the game's screens; a scene without it
  // has no statistics screen, and opening one does nothing.
  explicit StatisticsScreen(SceneObject* screen) : screen_(screen) {}
  SceneObject* screen() const { return screen_; }

  // Fills the screen for `today` (a day number), the calendar at today's month, and shows it.
  void Open(int32_t today);
  void Close();
  bool shown() const;
  // The calendar a month earlier (-1) or later (+1), no later than today's month and no earlier
  // than the first month with a day solved (or today's, when none is).
  void TurnMonth(int step);
  // The month the calendar shows, as year * 12 + month - 1.
  int32_t month() const { return month_; }

  // The texts the screen shows, built from a record: a tier's counts ("过关 3 · 尝试 5 · 答案 1"),
  // the challenge's line, the streak's line, a month's title ("2026年12月").
  static std::string TierLine(const StatisticsRecord& record, int32_t tier);
  static std::string RunsLine(const StatisticsRecord& record);
  static std::string StreakLine(const StatisticsRecord& record, int32_t today);
  static std::string MonthTitle(int32_t month);
  // The height of the bar of a run of `levels` levels in a chart whose tallest run is `tallest`
  // levels, where the tallest bar is `full` high; a run of no level still shows a sliver.
  static float BarHeight(int32_t levels, int32_t tallest, float full);

private:
  void FillTiers(const StatisticsRecord& record);
  void FillRuns(const StatisticsRecord& record);
  void FillDaily(const StatisticsRecord& record);
  void FillMonth(const StatisticsRecord& record);
  // The pooled copy `i` of a template, made when there are not that many yet.
  static SceneObject* Pooled(SceneObject* templ, std::vector<SceneObject*>& pool, size_t i);

  SceneObject* screen_ = nullptr;
  int32_t today_ = 0;
  int32_t month_ = 0;
  std::vector<SceneObject*> bars_;
  std::vector<SceneObject*> days_;
};
