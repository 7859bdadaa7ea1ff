// A board's short code: seven letters and digits that name a board the game can build, a shipped
// level (its tier and number) or a generated board (its band and seed), the last of them a check
// character so that a code typed with one wrong or two swapped characters is refused rather than
// played as another board. The letters are Crockford's base 32: no I, L, O or U, and a reader
// takes o as 0, i and l as 1, any case, and spaces and dashes between.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/result.h"

class BoardCode {
public:
  enum class Kind { Shipped, Generated };

  static constexpr size_t kLength = 7;  // six characters of the board, one check character
  static constexpr uint32_t kMaxSeed = (1u << 26) - 1;
  static constexpr int kMaxNumber = 1023;

  Kind kind = Kind::Shipped;
  int tier = 0, number = 0;  // a shipped level
  int band = 0;              // a generated board: its band, 1 to 5, and its seed
  uint32_t seed = 0;

  static BoardCode Shipped(int tier, int number) { return {Kind::Shipped, tier, number, 0, 0}; }
  static BoardCode Generated(int band, uint32_t seed) { return {Kind::Generated, 0, 0, band, seed}; }

  // The code's text; the fields are taken within their widths (a tier 0 to 3, a number to
  // kMaxNumber, a band 0 to 7, a seed to kMaxSeed).
  std::string Text() const;

  // The board a code names, or a tip for the player saying what is wrong with the code as typed
  // (in the game's language). A code that
  // reads well may still name no board the game has (a level past a tier's last): that is for
  // whoever builds it to say.
  static Result<BoardCode> Read(std::string_view typed);

  bool operator==(const BoardCode&) const = default;
};
