// The number lists of the level tables ("link_ids" of a node, "answer_ids" of a level): decimal
// integers separated by commas. Board loading, the answer display and the level tool all read
// them here, so the three agree on what is malformed.
//
// The text is split at every ","; each piece is one signed decimal integer ("+" or "-" allowed),
// with blanks (space, tab, CR, LF) around it allowed. An empty piece (an empty text, ",,", a comma
// at either end), a piece that is not a number and a number that does not fit 32 bits are
// malformed. Nothing here throws, and every reader stops at the first bad piece, so the rest of
// a list is never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/result.h"

namespace NumberList {

// One piece of a list, read on its own.
struct Piece {
  size_t index = 0;        // 0-based position of the piece in the list
  std::string_view text;   // the piece as written, blanks included (a view into the list text)
  Result<int32_t> value;   // the number, or why the piece is malformed
};

// Reads one piece: the number, or why it is none ("empty", "not a number", ...).
Result<int32_t> ReadPiece(std::string_view piece);

// The numbers of a list up to its first bad piece, and why it stopped there. Walk `numbers` in
// order and, when `ok()` is false, stop after them with `error()`: that is exactly "stop at the
// bad piece having processed the ones before it".
struct Prefix {
  std::vector<int32_t> numbers;
  std::optional<size_t> bad_piece;  // index of the first malformed piece
  Result<> status;                  // the failure is a full sentence naming the list and the piece

  bool ok() const { return status.ok(); }
  const std::string& error() const { return status.error(); }
};
Prefix ReadUntilBad(std::string_view text);

// "link_ids" of a node on a board of node_count nodes: numbers below 1 are skipped (a node with
// no neighbour of its own writes "0"), a number above node_count is malformed like a bad piece.
Prefix ReadLinkIds(std::string_view text, int32_t node_count);

// "answer_ids" of a level with node_count nodes: the entries before the first bad one (malformed,
// or not a node number from 1 to node_count). The answer display lights those and logs the error.
Prefix ReadAnswerIds(std::string_view text, int32_t node_count);

// The error sentence for a malformed piece of a list, as the game logs it; it quotes a short
// piece of the list and of the bad piece.
std::string Describe(std::string_view list, const Piece& piece);

}  // namespace NumberList
