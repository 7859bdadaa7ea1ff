// The board of a day: dates read strictly, the calendar's day numbers and weekdays, a band that
// rises through the week, and a board made from the date alone, the same each time it is made.
#include <gtest/gtest.h>

#include "game/puzzles/daily_board.h"
#include "game/puzzles/generator.h"

namespace {

TEST(DailyBoard, DatesAreReadStrictly) {
  for (const char* bad : {"", "2026-12-5", "2026-13-01", "2026-02-29", "2100-01-01", "1999-12-31", "2026/12/25",
                          "2026-12-25 ", "２026-12-25", "2026-00-10", "2026-04-31"})
    EXPECT_FALSE(DailyBoard::Of(bad)) << bad;
  for (const char* good : {"2000-01-01", "2024-02-29", "2026-12-25", "2099-12-31"}) {
    std::optional<DailyBoard> d = DailyBoard::Of(good);
    ASSERT_TRUE(d) << good;
    EXPECT_EQ(d->Date(), good);
  }
}

TEST(DailyBoard, DayNumbersAndWeekdaysFollowTheCalendar) {
  struct Case {
    const char* date;
    int64_t day_number;
    int weekday;  // 0 Monday
  };
  const Case cases[] = {
      {"2000-01-01", 10957, 5}, {"2000-02-29", 11016, 1}, {"2000-03-01", 11017, 2},
      {"2026-12-25", 20812, 4}, {"2026-12-27", 20814, 6}, {"2026-12-28", 20815, 0},
  };
  for (const Case& c : cases) {
    const DailyBoard d = *DailyBoard::Of(c.date);
    EXPECT_EQ(d.DayNumber(), c.day_number) << c.date;
    EXPECT_EQ(d.Weekday(), c.weekday) << c.date;
    EXPECT_EQ(DailyBoard::FromDayNumber(c.day_number).Date(), c.date);
  }
  // Every day of a century and back.
  for (int64_t n = DailyBoard::Of("2000-01-01")->DayNumber(); n <= DailyBoard::Of("2099-12-31")->DayNumber(); ++n) {
    const DailyBoard d = DailyBoard::FromDayNumber(n);
    ASSERT_EQ(DailyBoard::Of(d.Date())->DayNumber(), n) << d.Date();
  }
  EXPECT_EQ(DailyBoard::Of("2026-12-31")->Next().Date(), "2027-01-01");
  EXPECT_EQ(DailyBoard::Of("2027-03-01")->Next(-1).Date(), "2027-02-28");
}

TEST(DailyBoard, TheBandRisesThroughTheWeek) {
  int previous = 0;
  for (int weekday = 0; weekday < 7; ++weekday) {
    const int band = DailyBoard::BandOf(weekday);
    EXPECT_GE(band, previous) << weekday;
    EXPECT_GE(band, 1);
    EXPECT_LE(band, levels::kBoardBands);
    previous = band;
  }
  EXPECT_EQ(DailyBoard::BandOf(0), 1);
  EXPECT_EQ(DailyBoard::BandOf(6), levels::kBoardBands);
  const BoardCode sunday = DailyBoard::Of("2026-12-27")->Code();
  EXPECT_EQ(sunday.kind, BoardCode::Kind::Generated);
  EXPECT_EQ(sunday.band, levels::kBoardBands);
  EXPECT_EQ(sunday.seed, 20814u);
}

// A day's board is made again the same, node for node, and the next day's is another board;
// harder days' boards come out harder by the consensus.
TEST(DailyBoard, ADaysBoardIsTheSameEachTimeAndTheNextDaysAnother) {
  const DailyBoard monday = *DailyBoard::Of("2026-12-28");
  std::vector<double> consensus;
  std::string previous;
  for (int k = 0; k < 7; ++k) {
    const BoardCode code = monday.Next(k).Code();
    Result<levels::MadeBoard> first = levels::MakeBoard(code.band, code.seed);
    Result<levels::MadeBoard> again = levels::MakeBoard(code.band, code.seed);
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(again);
    const std::string text = levels::NodeTableText(first->table);
    EXPECT_EQ(text, levels::NodeTableText(again->table));
    EXPECT_EQ(first->level.answer_ids, again->level.answer_ids);
    EXPECT_NE(text, previous) << monday.Next(k).Date();
    previous = text;
    consensus.push_back(first->consensus);
  }
  EXPECT_LT(consensus.front(), consensus.back());
}

TEST(DailyBoard, ABandOutsideTheFiveMakesNoBoard) {
  for (int band : {0, 6, 7, -1}) EXPECT_FALSE(levels::MakeBoard(band, 1)) << band;
}

}  // namespace
