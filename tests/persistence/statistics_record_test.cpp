// The statistics as values and as text: dates and day numbers, the streak across months, years
// and leap days and where it breaks, the bounds every change keeps, the text read back, and the
// texts that are no statistics the game wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/calendar_date.h"
#include "game/stats/statistics_record.h"

namespace {

int32_t Day(const char* date) {
  const std::optional<int32_t> day = CalendarDate::DayNumber(date);
  EXPECT_TRUE(day) << date;
  return day.value_or(0);
}

TEST(CalendarDate, DatesAndDayNumbersGoBothWays) {
  EXPECT_EQ(CalendarDate::DayNumber("1970-01-01"), 0);
  EXPECT_EQ(CalendarDate::DayNumber("2026-12-25"), 20812);
  for (const char* date : {"1970-01-01", "2024-02-29", "2026-12-31", "2027-01-01", "9999-12-31"})
    EXPECT_EQ(CalendarDate::Text(Day(date)), date);
  EXPECT_EQ(Day("2027-01-01") - Day("2026-12-31"), 1);
  EXPECT_EQ(Day("2028-03-01") - Day("2028-02-28"), 2);  // a leap year
  EXPECT_EQ(Day("2100-03-01") - Day("2100-02-28"), 1);  // a century that is none
  EXPECT_EQ(CalendarDate::Text(-5), "1970-01-01");
  EXPECT_EQ(CalendarDate::Text(CalendarDate::LastDayNumber() + 1), "9999-12-31");
}

TEST(CalendarDate, TextOfAnotherShapeOrADayThatIsNotIsNoDate) {
  for (const char* text : {"", "2026-1-01", "2026-01-1", "2026/01/01", "20260101", "2026-02-29", "2026-13-01",
                           "2026-00-10", "2026-04-31", "1969-12-31", "2026-01-01 ", "+026-01-01", "２０２６-01-01"})
    EXPECT_FALSE(CalendarDate::DayNumber(text)) << text;
}

TEST(MonthGrid, EachDayHasOneCellFromItsWeekdayOnAndTheGridIsCentred) {
  struct Case {
    int32_t year, month;
    int32_t lead, days;  // the 1st's weekday (0 Monday), the month's length
  };
  const Case cases[] = {
      {2026, 12, 1, 31},  // starts on a Tuesday
      {2021, 2, 0, 28},   // starts on a Monday and fills four rows exactly
      {2021, 5, 5, 31},   // a Saturday: its 31st is in the sixth row
      {2024, 2, 3, 29},   // a leap February
  };
  for (const Case& c : cases) {
    const std::optional<MonthGrid> grid = MonthGrid::Of(c.year, c.month);
    ASSERT_TRUE(grid) << c.year << "-" << c.month;
    EXPECT_EQ(grid->lead, c.lead) << c.year << "-" << c.month;
    EXPECT_EQ(grid->days, c.days) << c.year << "-" << c.month;
    EXPECT_FALSE(grid->InMonth(grid->CellOf(1) - 1));
    EXPECT_FALSE(grid->InMonth(grid->CellOf(c.days) + 1));
    EXPECT_LT(grid->CellOf(c.days), MonthGrid::kCells);
    for (int32_t d = 1; d <= c.days; ++d) {
      EXPECT_TRUE(grid->InMonth(grid->CellOf(d)));
      EXPECT_EQ(CalendarDate::PartsOf(grid->DayNumberAt(grid->CellOf(d))).day, d);
    }
  }
  EXPECT_EQ(MonthGrid::Of(2021, 5)->CellOf(31) / MonthGrid::kColumns, 5);
  EXPECT_FALSE(MonthGrid::Of(2026, 13));
  EXPECT_FALSE(MonthGrid::Of(1969, 12));
  // The first row's Monday and the last row's Sunday sit opposite each other about the middle.
  const MonthGrid::Point first = MonthGrid::Centre(0, 90, 75), last = MonthGrid::Centre(MonthGrid::kCells - 1, 90, 75);
  EXPECT_FLOAT_EQ(first.x, -270);
  EXPECT_FLOAT_EQ(first.y, 187.5f);
  EXPECT_FLOAT_EQ(last.x, -first.x);
  EXPECT_FLOAT_EQ(last.y, -first.y);
}

// Days solved on their own day (true) or later from the calendar (false).
StatisticsRecord Solved(std::vector<std::pair<const char*, bool>> days) {
  StatisticsRecord r;
  for (auto [date, own_day] : days) r.AddDailyWin(Day(date), 60, own_day);
  return r;
}

TEST(StatisticsRecord, TheStreakCountsDaysInARowEndingTodayOrYesterday) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, bool>> days;
    const char* today;
    int streak;
  };
  const Case cases[] = {
      {"nothing solved", {}, "2026-12-25", 0},
      {"today alone", {{"2026-12-25", true}}, "2026-12-25", 1},
      {"yesterday, today not yet", {{"2026-12-24", true}}, "2026-12-25", 1},
      {"the day before yesterday is a break", {{"2026-12-23", true}}, "2026-12-25", 0},
      {"across a month", {{"2026-10-30", true}, {"2026-10-31", true}, {"2026-11-01", true}}, "2026-11-01", 3},
      {"across a year", {{"2026-12-30", true}, {"2026-12-31", true}, {"2027-01-01", true}}, "2027-01-02", 3},
      {"across a leap day", {{"2028-02-28", true}, {"2028-02-29", true}, {"2028-03-01", true}}, "2028-03-01", 3},
      {"a missed day breaks it", {{"2026-12-21", true}, {"2026-12-22", true}, {"2026-12-24", true}, {"2026-12-25", true}},
       "2026-12-25", 2},
      {"a day played later from the calendar breaks it",
       {{"2026-12-23", true}, {"2026-12-24", false}, {"2026-12-25", true}}, "2026-12-25", 1},
      {"a day played later and again on its day counts", {{"2026-12-24", false}, {"2026-12-24", true}}, "2026-12-25", 1},
      {"days after today are not counted back from it", {{"2026-12-26", true}}, "2026-12-25", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Solved(c.days).Streak(Day(c.today)), c.streak);
  }
}

TEST(StatisticsRecord, ChangesKeepTheirBounds) {
  StatisticsRecord r;
  for (int32_t run = 1; run <= 35; ++run) r.AddRun(run);
  r.AddRun(-4);
  r.AddRun(kChallengeLongestRun + 7);
  EXPECT_EQ(r.runs_played, 37);
  EXPECT_EQ(r.best_run, kChallengeLongestRun);
  ASSERT_EQ(r.last_runs.size(), StatisticsRecord::kRunsKept);
  EXPECT_EQ(r.last_runs.front(), 8);  // the latest thirty, oldest first
  EXPECT_EQ(r.last_runs[r.last_runs.size() - 2], 0);
  EXPECT_EQ(r.last_runs.back(), kChallengeLongestRun);

  const int32_t first = Day("2020-01-01");
  for (int32_t d = 0; d < int32_t(StatisticsRecord::kDaysKept) + 3; ++d) r.AddDailyWin(first + d, 10, true);
  ASSERT_EQ(r.days.size(), StatisticsRecord::kDaysKept);
  EXPECT_EQ(r.days.front().day, first + 3);  // the oldest went
  EXPECT_FALSE(r.Daily(first));

  r.AddDailyWin(first + 100, 4.5, false);  // faster, later: the time stands, the day still counts
  r.AddDailyWin(first + 100, 99, false);
  EXPECT_EQ(r.Daily(first + 100)->seconds, 4.5);
  EXPECT_TRUE(r.Daily(first + 100)->streak);
  r.AddDailyWin(first + 200, -3, true);
  EXPECT_EQ(r.Daily(first + 200)->seconds, 0);

  r.tiers[kMediumTier].won = StatisticsRecord::kMaxCount - 1;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.CountWin(kMediumTier));
  EXPECT_EQ(r.tiers[kMediumTier].won, StatisticsRecord::kMaxCount);
  EXPECT_FALSE(r.CountAttempt(kTierCount));
  EXPECT_FALSE(r.CountAnswer(-1));

  // The largest record there can be still makes a file the reader takes.
  for (auto& t : r.tiers) t = {StatisticsRecord::kMaxCount, StatisticsRecord::kMaxCount, StatisticsRecord::kMaxCount};
  for (auto& d : r.days) d.seconds = 1234567.0 / 3;
  const std::string text = r.Encode();
  EXPECT_LE(text.size(), StatisticsRecord::kMaxBytes);
  StatisticsRecord back;
  EXPECT_EQ(StatisticsRecord::Decode(text, back).error(), "");
  EXPECT_EQ(back.days.size(), StatisticsRecord::kDaysKept);
}

TEST(StatisticsRecord, TheTextReadsBackAsItWasWritten) {
  StatisticsRecord r;
  r.CountAttempt(kEasyTier);
  r.CountAttempt(kEasyTier);
  r.CountWin(kEasyTier);
  r.CountAnswer(kHardTier);
  r.AddRun(3);
  r.AddRun(0);
  r.AddDailyWin(Day("2026-12-24"), 83.25, false);
  r.AddDailyWin(Day("2026-12-25"), 61, true);
  const std::string text = r.Encode();
  EXPECT_EQ(text,
            R"({"challenge":{"best":3,"last":[3,0],"runs":2},"daily":[["2026-12-24",83.25,false],["2026-12-25",61.0,true]],)"
            R"("tiers":{"easy":{"answers":0,"attempts":2,"won":1},"hard":{"answers":1,"attempts":0,"won":0},)"
            R"("medium":{"answers":0,"attempts":0,"won":0}},"version":1})");
  StatisticsRecord back;
  ASSERT_EQ(StatisticsRecord::Decode(text, back).error(), "");
  EXPECT_EQ(back.Encode(), text);

  // Missing parts keep fresh values.
  StatisticsRecord part;
  ASSERT_EQ(StatisticsRecord::Decode(R"({"version":1,"tiers":{"medium":{"won":4}}})", part).error(), "");
  EXPECT_EQ(part.tiers[kMediumTier].won, 4);
  EXPECT_EQ(part.tiers[kMediumTier].attempts, 0);
  EXPECT_TRUE(part.days.empty());
}

TEST(StatisticsRecord, TextThatIsNoRecordTheGameWroteIsRefusedWithWhy) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "parse error"},
      {"[1]", "a JSON array, not an object"},
      {R"({"tiers":{}})", "version: expected 1"},
      {R"({"version":2})", "version: expected 1"},
      {R"({"version":1,"tiers":[]})", "tiers: expected an object, found array"},
      {R"({"version":1,"tiers":{"easy":{"won":-1}}})", "tiers.easy.won: -1 is not a count"},
      {R"({"version":1,"tiers":{"easy":{"won":2000000001}}})", "tiers.easy.won: 2000000001 is not a count"},
      {R"({"version":1,"tiers":{"hard":{"answers":1.5}}})", "tiers.hard.answers: expected an integer, found 1.5"},
      {R"({"version":1,"challenge":{"best":101}})", "challenge.best: 101 is not a count from 0 to 100"},
      {R"({"version":1,"challenge":{"last":[1,2,-3]}})", "challenge.last[2]: -3 is no run"},
      {R"({"version":1,"challenge":{"last":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}})",
       "challenge.last: expected an array of at most 30 runs"},
      {R"({"version":1,"daily":[["2026-12-25",60]]})", "daily[0]: expected [date, seconds, counts for the streak]"},
      {R"({"version":1,"daily":[["2026-02-30",60,true]]})", "daily[0]: \"2026-02-30\" is no date"},
      {R"({"version":1,"daily":[["2026-12-25",-1,true]]})", "daily[0]: -1 is no time"},
      {R"({"version":1,"daily":[["2026-12-25",1,true],["2026-12-25",2,true]]})", "daily[1]: not after the day before it"},
      {R"({"version":1,"daily":[["2026-12-25",1,true],["2026-12-24",2,true]]})", "daily[1]: not after the day before it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StatisticsRecord out;
    const Result<> read = StatisticsRecord::Decode(c.text, out);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
  }
  StatisticsRecord out;
  const std::string too_many_days = [] {
    StatisticsRecord r;
    for (int32_t d = 0; d <= int32_t(StatisticsRecord::kDaysKept); ++d) r.days.push_back({d, 1, true});
    return r.Encode();
  }();
  EXPECT_NE(StatisticsRecord::Decode(too_many_days, out).error().find("4001 days, more than the 4000 kept"),
            std::string::npos);
}

}  // namespace
