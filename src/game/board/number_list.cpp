// Number lists of the level tables; see number_list.h for the rules.
#include "game/board/number_list.h"

#include <limits>

namespace NumberList {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<int32_t> ReadPiece(std::string_view piece, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<int32_t> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string_view s = Trim(piece);
  if (s.empty()) return fail("empty");
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return fail("not a number");
  // Accumulated as a magnitude in 64 bits; more than ten digits can never fit, so the loop
  // stops before the magnitude could itself overflow.
  int64_t magnitude = 0;
  const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
  for (char c : s) {
    if (c < '0' || c > '9') return fail("not a number");
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return fail("out of the 32-bit range");
  }
  if (error) error->clear();
  return int32_t(negative ? -magnitude : magnitude);
}

std::vector<Piece> Pieces(std::string_view text) {
  std::vector<Piece> pieces;
  size_t start = 0;
  for (size_t index = 0;; ++index) {
    size_t comma = text.find(',', start);
    size_t end = comma == std::string_view::npos ? text.size() : comma;
    Piece piece;
    piece.index = index;
    piece.text = text.substr(start, end - start);
    piece.value = ReadPiece(piece.text, &piece.error);
    pieces.push_back(std::move(piece));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

std::string Describe(std::string_view list, const Piece& piece) {
  return "malformed number list \"" + std::string(list) + "\": piece " + std::to_string(piece.index + 1) + " (\"" +
         std::string(piece.text) + "\") is " + (piece.error.empty() ? std::string("malformed") : piece.error);
}

Prefix ReadUntilBad(std::string_view text) {
  Prefix result;
  for (const Piece& piece : Pieces(text)) {
    if (!piece.value) {
      result.bad_piece = piece.index;
      result.error = Describe(text, piece);
      break;
    }
    result.numbers.push_back(*piece.value);
  }
  return result;
}

Prefix ReadLinkIds(std::string_view text, int32_t node_count) {
  Prefix result;
  for (const Piece& piece : Pieces(text)) {
    Piece checked = piece;
    if (checked.value && *checked.value > node_count) {
      checked.error = "above the node count " + std::to_string(node_count);
      checked.value.reset();
    }
    if (!checked.value) {
      result.bad_piece = checked.index;
      result.error = Describe(text, checked);
      break;
    }
    // A node with no neighbour of its own writes "0"; numbers below 1 name no node.
    if (*checked.value >= 1) result.numbers.push_back(*checked.value);
  }
  return result;
}

Entries ReadAnswerIds(std::string_view text, int32_t node_count) {
  Entries result;
  for (const Piece& piece : Pieces(text)) {
    Piece checked = piece;
    if (checked.value && (*checked.value < 1 || *checked.value > node_count)) {
      checked.error = "not a node number from 1 to " + std::to_string(node_count);
      checked.value.reset();
    }
    if (checked.value)
      result.numbers.push_back(*checked.value);
    else
      result.errors.push_back(Describe(text, checked));
  }
  return result;
}

}  // namespace NumberList
