// The number lists of the level tables: what is a number, what is malformed, and how the two
// users (board links, the answer display) walk a list.
#include <gtest/gtest.h>

#include "game/board/number_list.h"

namespace {

struct ListCase {
  const char* text;
  std::vector<int32_t> numbers;  // the numbers before the first bad piece
  int bad_piece;                 // -1 when the whole list is good
};

TEST(NumberList, ReadsUpToTheFirstMalformedPiece) {
  const ListCase cases[] = {
      {"1,2,3", {1, 2, 3}, -1},
      {"1, 2 ,\t3 ", {1, 2, 3}, -1},      // blanks around numbers change nothing
      {"0", {0}, -1},
      {"-4,+5", {-4, 5}, -1},
      {"2147483647,-2147483648", {2147483647, -2147483648}, -1},
      {"", {}, 0},                         // an empty text is one empty piece
      {" ", {}, 0},
      {"1,,3", {1}, 1},                    // two commas in a row
      {",1", {}, 0},                       // a comma at either end
      {"1,2,", {1, 2}, 2},
      {"1,x,3", {1}, 1},
      {"1,2 3", {1}, 1},                   // a blank inside is not a number
      {"1;2", {}, 0},                      // only the comma separates
      {"1.5", {}, 0},
      {"-", {}, 0},
      {"1,2147483648", {1}, 1},            // overflow is malformed, not wrapped
      {"-2147483649", {}, 0},
      {"99999999999999999999", {}, 0},
  };
  for (const auto& c : cases) {
    auto r = NumberList::ReadUntilBad(c.text);
    EXPECT_EQ(r.numbers, c.numbers) << '"' << c.text << '"';
    EXPECT_EQ(r.ok(), c.bad_piece < 0) << '"' << c.text << '"';
    if (c.bad_piece >= 0) {
      EXPECT_EQ(r.bad_piece, size_t(c.bad_piece)) << '"' << c.text << '"';
      EXPECT_NE(r.error.find(c.text), std::string::npos) << r.error;
    }
  }
}

TEST(NumberList, ErrorNamesThePieceAndWhy) {
  EXPECT_EQ(NumberList::ReadUntilBad("3,,4").error, "malformed number list \"3,,4\": piece 2 (\"\") is empty");
  EXPECT_EQ(NumberList::ReadUntilBad("3,a").error, "malformed number list \"3,a\": piece 2 (\"a\") is not a number");
}

TEST(NumberList, LinkIdsSkipBelowOneAndRefuseAboveTheNodeCount) {
  struct Case {
    const char* text;
    std::vector<int32_t> links;
    bool ok;
  };
  const Case cases[] = {
      {"0", {}, true},
      {"2,0,-1,3", {2, 3}, true},
      {"2, 2", {2, 2}, true},  // duplicates are the board's to merge into one link
      {"4", {4}, true},
      {"2,5,3", {2}, false},   // 5 is above the four nodes: stop there
      {"2,", {2}, false},
  };
  for (const auto& c : cases) {
    auto r = NumberList::ReadLinkIds(c.text, 4);
    EXPECT_EQ(r.numbers, c.links) << c.text;
    EXPECT_EQ(r.ok(), c.ok) << c.text;
  }
  EXPECT_NE(NumberList::ReadLinkIds("5", 4).error.find("above the node count 4"), std::string::npos);
}

TEST(NumberList, AnswerIdsSkipEachBadEntryWithItsOwnError) {
  auto r = NumberList::ReadAnswerIds("1, 3,,0,x,5,2", 4);
  EXPECT_EQ(r.numbers, (std::vector<int32_t>{1, 3, 2}));
  ASSERT_EQ(r.errors.size(), 4u);  // the empty piece, 0, x and 5
  EXPECT_NE(r.errors[0].find("piece 3"), std::string::npos) << r.errors[0];
  EXPECT_NE(r.errors[3].find("not a node number from 1 to 4"), std::string::npos) << r.errors[3];
}

}  // namespace
