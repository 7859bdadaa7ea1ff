// Boards by code: a code names the board it was made from and nothing else, however it is typed;
// a code with one character wrong or two neighbours swapped is refused with a tip, never read as
// another board.
#include <gtest/gtest.h>

#include <string>

#include "game/puzzles/board_code.h"

namespace {

TEST(BoardCode, EveryBoardReadsBackFromItsCode) {
  const BoardCode boards[] = {
      BoardCode::Shipped(0, 1),  BoardCode::Shipped(1, 30),          BoardCode::Shipped(2, 100),
      BoardCode::Shipped(0, 0),  BoardCode::Generated(1, 20813),     BoardCode::Generated(5, BoardCode::kMaxSeed),
      BoardCode::Generated(3, 0), BoardCode::Generated(7, 12345),
  };
  for (const BoardCode& board : boards) {
    const std::string code = board.Text();
    EXPECT_EQ(code.size(), BoardCode::kLength) << code;
    Result<BoardCode> read = BoardCode::Read(code);
    ASSERT_TRUE(read) << code << ": " << read.error();
    EXPECT_EQ(*read, board) << code;
  }
}

TEST(BoardCode, IsReadInAnyCaseWithSpacesAndLookAlikes) {
  const BoardCode board = BoardCode::Generated(4, 20818);
  std::string code = board.Text();
  std::string lower;
  for (char c : code) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  EXPECT_EQ(*BoardCode::Read(lower), board);
  EXPECT_EQ(*BoardCode::Read(" " + code.substr(0, 3) + "-" + code.substr(3) + " "), board);
  // O for 0 and I or L for 1, as a reader of a printed code might type them.
  const std::string zero = BoardCode::Shipped(0, 1).Text();  // begins with 0s
  ASSERT_EQ(zero[0], '0');
  EXPECT_EQ(*BoardCode::Read("O" + zero.substr(1)), BoardCode::Shipped(0, 1));
}

TEST(BoardCode, EveryMistypedCharacterAndSwapIsRefused) {
  const char digits[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  for (const BoardCode& board : {BoardCode::Shipped(1, 17), BoardCode::Generated(2, 20815)}) {
    const std::string code = board.Text();
    for (size_t k = 0; k < code.size(); ++k)
      for (char c : std::string(digits)) {
        if (c == code[k]) continue;
        std::string typo = code;
        typo[k] = c;
        Result<BoardCode> read = BoardCode::Read(typo);
        EXPECT_FALSE(read && *read == board) << typo;
        EXPECT_FALSE(read) << typo << " is read as another board";
      }
    int swaps_caught = 0, swaps = 0;
    for (size_t k = 0; k + 1 < code.size(); ++k) {
      if (code[k] == code[k + 1]) continue;
      std::string swapped = code;
      std::swap(swapped[k], swapped[k + 1]);
      ++swaps;
      swaps_caught += BoardCode::Read(swapped) ? 0 : 1;
    }
    EXPECT_EQ(swaps_caught, swaps) << code;
  }
}

TEST(BoardCode, BadTextGetsATipSayingWhatIsWrong) {
  const std::string code = BoardCode::Shipped(2, 5).Text();
  struct Case {
    std::string typed;
    const char* tip;
  };
  const Case cases[] = {
      {code.substr(0, 6), "这个少了"},
      {code + "7", "这个多了"},
      {"", "这个少了"},
      {code.substr(0, 3) + "U" + code.substr(4), "没有“U”"},
      {code.substr(0, 3) + "*" + code.substr(4), "没有“*”"},
  };
  for (const Case& c : cases) {
    Result<BoardCode> read = BoardCode::Read(c.typed);
    ASSERT_FALSE(read) << c.typed;
    EXPECT_NE(read.error().find(c.tip), std::string::npos) << c.typed << ": " << read.error();
  }
}

// Bits that no board uses make a code that passes the check and names nothing: a shipped level's
// code with bits set between its tier and its number, with each of the 32 check characters.
TEST(BoardCode, ACodeOfNoKnownBoardIsRefused) {
  for (const std::string payload : {"00Z001", "0G0001"}) {
    int well_read = 0;
    for (char c : std::string("0123456789ABCDEFGHJKMNPQRSTVWXYZ")) {
      Result<BoardCode> read = BoardCode::Read(payload + c);
      ASSERT_FALSE(read) << payload + c;
      if (read.error() == "没有这个编号的题目") ++well_read;
      else EXPECT_NE(read.error().find("输入错误"), std::string::npos) << read.error();
    }
    EXPECT_EQ(well_read, 1) << payload;
  }
}

}  // namespace
