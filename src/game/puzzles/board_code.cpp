// A board's short code; see board_code.h.
#include "game/puzzles/board_code.h"

#include <cctype>

namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kBase = 32;

// The thirty bits of a code: the top one says which kind of board, below it a shipped level's
// tier (2 bits) and, at the bottom, its number (10 bits, the bits between them 0); a generated
// board's band (3 bits) and seed (26 bits).
constexpr uint32_t kGeneratedBit = 1u << 29;
constexpr const char* kNoBoard = "没有这个编号的题目";

int ValueOf(char c) {
  c = char(std::toupper(static_cast<unsigned char>(c)));
  if (c == 'O') return 0;
  if (c == 'I' || c == 'L') return 1;
  for (int v = 0; v < kBase; ++v)
    if (kDigits[v] == c) return v;
  return -1;
}

// Luhn's check taken to base 32: every single wrong character and nearly every swap of two
// neighbours changes it.
int CheckOf(const int* values, size_t count) {
  int sum = 0;
  bool twice = true;  // the rightmost character of the board is doubled
  for (size_t k = count; k-- > 0;) {
    int addend = values[k] * (twice ? 2 : 1);
    addend = addend / kBase + addend % kBase;
    sum += addend;
    twice = !twice;
  }
  return (kBase - sum % kBase) % kBase;
}

}  // namespace

std::string BoardCode::Text() const {
  uint32_t bits = 0;
  if (kind == Kind::Generated)
    bits = kGeneratedBit | (uint32_t(band & 7) << 26) | (seed & kMaxSeed);
  else
    bits = (uint32_t(tier & 3) << 27) | uint32_t(number & kMaxNumber);
  int values[kLength];
  for (size_t k = 0; k + 1 < kLength; ++k) values[k] = int((bits >> (5 * (kLength - 2 - k))) & 31);
  values[kLength - 1] = CheckOf(values, kLength - 1);
  std::string text;
  for (int v : values) text += kDigits[v];
  return text;
}

Result<BoardCode> BoardCode::Read(std::string_view typed) {
  int values[kLength];
  size_t count = 0;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    const int v = ValueOf(c);
    if (v < 0) return Failure{std::string("题目编号里没有“") + c + "”：编号只用数字和 I、L、O、U 以外的字母"};
    if (count == kLength) return Failure{"题目编号是 7 位字母和数字，这个多了"};
    values[count++] = v;
  }
  if (count < kLength) return Failure{"题目编号是 7 位字母和数字，这个少了"};
  if (CheckOf(values, kLength - 1) != values[kLength - 1])
    return Failure{"题目编号有输入错误，请逐个检查字母和数字"};
  uint32_t bits = 0;
  for (size_t k = 0; k + 1 < kLength; ++k) bits = bits << 5 | uint32_t(values[k]);
  if (bits & kGeneratedBit) return Generated(int((bits >> 26) & 7), bits & kMaxSeed);
  if ((bits >> 10) & ((1u << 17) - 1)) return Failure{kNoBoard};
  return Shipped(int((bits >> 27) & 3), int(bits & kMaxNumber));
}
