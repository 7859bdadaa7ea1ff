// Number lists of the level tables; see number_list.h for the rules.
#include "game/model/number_list.h"

#include <limits>

#include "runtime/core/excerpt.h"
#include "runtime/core/trim.h"

namespace NumberList {
namespace {

// Reads the pieces in order, handing each to `check` (which may refuse a number by giving it an
// error), and stops at the first bad one: nothing after it is read, so a long list costs no more
// than the pieces before its fault. `keep` says which good numbers go into the result.
template <typename Check, typename Keep>
Prefix ReadPieces(std::string_view text, Check check, Keep keep) {
  Prefix result;
  size_t start = 0;
  for (size_t index = 0;; ++index) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string_view::npos ? text.size() : comma;
    Piece piece{index, text.substr(start, end - start), Failure{}};
    piece.value = ReadPiece(piece.text);
    if (piece.value) check(piece);
    if (!piece.value) {
      result.bad_piece = index;
      result.status = Failure{Describe(text, piece)};
      return result;
    }
    if (keep(*piece.value)) result.numbers.push_back(*piece.value);
    if (comma == std::string_view::npos) return result;
    start = comma + 1;
  }
}

void Refuse(Piece& piece, std::string why) { piece.value = Failure{std::move(why)}; }

}  // namespace

Result<int32_t> ReadPiece(std::string_view piece) {
  auto fail = [](const char* why) { return Failure{why}; };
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
  return int32_t(negative ? -magnitude : magnitude);
}

std::string Describe(std::string_view list, const Piece& piece) {
  // Both the list and the piece come from a table and may be of any length.
  return "malformed number list \"" + Excerpt(list) + "\": piece " + std::to_string(piece.index + 1) + " (\"" +
         Excerpt(piece.text, 20) + "\") is " +
         (piece.value.error().empty() ? std::string("malformed") : piece.value.error());
}

Prefix ReadUntilBad(std::string_view text) {
  return ReadPieces(text, [](Piece&) {}, [](int32_t) { return true; });
}

Prefix ReadLinkIds(std::string_view text, int32_t node_count) {
  return ReadPieces(
      text,
      [node_count](Piece& piece) {
        if (*piece.value > node_count) Refuse(piece, "above the node count " + std::to_string(node_count));
      },
      // A node with no neighbour of its own writes "0"; numbers below 1 name no node.
      [](int32_t n) { return n >= 1; });
}

Prefix ReadAnswerIds(std::string_view text, int32_t node_count) {
  return ReadPieces(
      text,
      [node_count](Piece& piece) {
        if (*piece.value < 1 || *piece.value > node_count)
          Refuse(piece, "not a node number from 1 to " + std::to_string(node_count));
      },
      [](int32_t) { return true; });
}

}  // namespace NumberList
