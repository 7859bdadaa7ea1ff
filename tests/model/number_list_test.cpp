// The number lists of the level tables: what is a number, what is malformed, and how the two
// users (board links, the answer display) walk a list.
#include <gtest/gtest.h>

#include "game/model/number_list.h"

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
      EXPECT_NE(r.error().find(c.text), std::string::npos) << r.error();
    }
  }
}

TEST(NumberList, ErrorNamesThePieceAndWhy) {
  EXPECT_EQ(NumberList::ReadUntilBad("3,,4").error(), "malformed number list \"3,,4\": piece 2 (\"\") is empty");
  EXPECT_EQ(NumberList::ReadUntilBad("3,a").error(), "malformed number list \"3,a\": piece 2 (\"a\") is not a number");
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
  EXPECT_NE(NumberList::ReadLinkIds("5", 4).error().find("above the node count 4"), std::string::npos);
}

TEST(NumberList, AnswerIdsStopAtTheFirstBadEntry) {
  struct Case {
    const char* text;
    std::vector<int32_t> shown;  // the entries before the first bad one
    const char* error;           // a piece of its error; empty when the list is good
  };
  const Case cases[] = {
      {"1, 3,2", {1, 3, 2}, ""},
      {"1, 3,,0,x,5,2", {1, 3}, "piece 3 (\"\") is empty"},
      {"2,0,1", {2}, "piece 2 (\"0\") is not a node number from 1 to 4"},
      {"4,5", {4}, "piece 2 (\"5\") is not a node number from 1 to 4"},
      {"x,1", {}, "piece 1 (\"x\") is not a number"},
  };
  for (const Case& c : cases) {
    auto r = NumberList::ReadAnswerIds(c.text, 4);
    EXPECT_EQ(r.numbers, c.shown) << c.text;
    EXPECT_EQ(r.ok(), *c.error == 0) << c.text;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
}

TEST(NumberList, ErrorsQuoteAShortPieceOfALongList) {
  // A bad piece at the end of a list of 100000 good ones, and one long bad piece.
  std::string list;
  for (int i = 0; i < 100000; ++i) list += "1,";
  for (const std::string& text : {list + "x", "1," + std::string(100000, '7')}) {
    auto r = NumberList::ReadUntilBad(text);
    ASSERT_FALSE(r.ok());
    EXPECT_LT(r.error().size(), 160u) << r.error();
    EXPECT_EQ(r.error().rfind("malformed number list \"1,", 0), 0u) << r.error();
  }
}

}  // namespace
