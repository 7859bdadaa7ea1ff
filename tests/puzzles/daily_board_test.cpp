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

// The boards themselves, pinned: a change to how a board is made (or how fast) that gives any
// band and seed another board fails here, before the days' boards and codes players share move.
// Each board by its answer, its consensus to the last bit and a hash of its node table's text.
uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

TEST(DailyBoard, TheBoardsOfABandAndSeedStayAsTheyAre) {
  struct Pinned {
    int band;
    uint32_t seed;
    const char* answer_ids;
    double consensus;
    uint64_t table_hash;
  };
  const Pinned pinned[] = {
      {1, 1, "1,4,5,7,3,6", 10.465116279069768, 0x53eb6da9386a5072ull},
      {1, 20003, "2,7,8,10,3,11", 10.526315789473685, 0x2a9b83bdec6176aaull},
      {2, 1, "3,5,10,7,4,2,8,1", 13.235294117647058, 0x225d80704b1c922cull},
      {2, 20003, "6,9,2,3,5,1", 13.636363636363637, 0x9134efce24bca2fbull},
      {3, 1, "6,2,10,1,8,5,7,9,14", 32.38095238095238, 0x9f71d09c02e46cf4ull},
      {3, 20003, "8,2,3,9,10,7,1,12", 25, 0x9b2e5fcf42ef29c2ull},
      {4, 1, "13,4,11,9,3,14,10,12,8,6", 85.227272727272734, 0x0d0e940beea15276ull},
      {4, 20003, "1,8,12,4,3,10,7,5", 60.465116279069768, 0xb022ec84492383a8ull},
      {5, 1, "1,3,6,8,2,12,4,13,11", 122.36842105263158, 0xaba14072c554fbccull},
      {5, 20003, "8,7,14,12,5,9,6,15,10", 125.58139534883721, 0xdddc65fed9cc6be9ull},
      // The week from Monday 2026-12-21: the band of each weekday and the day's number as seed.
      {1, 20808, "4,3,1,6,7,2", 10.227272727272727, 0x64da9c2ca5aa6777ull},
      {1, 20809, "5,3,7,8,4,6", 9.7560975609756095, 0xa8ee6b5aa3942afeull},
      {2, 20810, "8,6,9,7,10,2", 16.279069767441861, 0x2daf1a6a8e76d9bdull},
      {3, 20811, "6,2,1,4,10,12,9,11", 23.863636363636363, 0x32adba19b8f9ae97ull},
      {3, 20812, "4,7,9,10,1,8,3,11", 27.631578947368421, 0x4c4431bdff29fe03ull},
      {4, 20813, "3,11,8,13,6,12,1,9,5", 64.634146341463421, 0x8ffb92f5ded7b3a0ull},
      {5, 20814, "11,7,9,4,1,14,10,5,3", 117.07317073170732, 0x29f096ad90abd225ull},
  };
  const DailyBoard monday = *DailyBoard::Of("2026-12-21");
  for (int k = 0; k < 7; ++k) {
    const BoardCode code = monday.Next(k).Code();
    EXPECT_EQ(code.band, pinned[10 + k].band) << monday.Next(k).Date();
    EXPECT_EQ(code.seed, pinned[10 + k].seed) << monday.Next(k).Date();
  }
  for (const Pinned& p : pinned) {
    Result<levels::MadeBoard> board = levels::MakeBoard(p.band, p.seed);
    ASSERT_TRUE(board) << p.band << " " << p.seed << ": " << board.error();
    EXPECT_EQ(board->level.answer_ids, p.answer_ids) << p.band << " " << p.seed;
    EXPECT_EQ(board->consensus, p.consensus) << p.band << " " << p.seed;
    EXPECT_EQ(Fnv1a(levels::NodeTableText(board->table)), p.table_hash) << p.band << " " << p.seed;
  }
}

TEST(DailyBoard, ABandOutsideTheFiveMakesNoBoard) {
  for (int band : {0, 6, 7, -1}) EXPECT_FALSE(levels::MakeBoard(band, 1)) << band;
}

}  // namespace
