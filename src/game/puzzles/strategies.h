// How hard a level is for many kinds of player, not for one model alone. Each strategy is a small
// function with its own unit of effort: the partial paths a player holds (in the head or under the
// finger) before the winning one, or the complete start-to-end paths a player judges before the
// answer. A player who searches forward, one working back from the target, one who tries ways at
// random, one who looks two steps ahead, one who heads for the end node on the screen, one who
// reads the board line by line, and players who judge whole paths by their length: together they
// see a level as a room of players does. The grader turns their figures into one consensus figure
// per level (grading.h).
#pragma once

#include <string>
#include <vector>

#include "game/model/board.h"
#include "game/puzzles/family.h"
#include "game/puzzles/search_tree.h"

namespace levels {

enum class EffortUnit {
  PartialPaths,   // paths held on the way, the start alone counting one, the release not at all
  CompletePaths,  // start-to-end paths judged, the answer itself counting one
};

// A level as the strategies see it: the board, where its nodes stand, every start-to-end path,
// the one that wins, and the partial paths a player may hold on the way, forward and backward.
struct PuzzleView {
  const puzzle::Board& board;
  std::vector<Point> centres;                     // node centres in the board's units, y up
  const std::vector<std::vector<int>>& complete;  // every start-to-end path
  int answer = -1;                                // its index in `complete`, the one winning path
  SearchTree forward, backward;

  static PuzzleView Of(const puzzle::Board& board, std::vector<Point> centres,
                       const std::vector<std::vector<int>>& complete, int answer);
};

struct Strategy {
  const char* name;         // "backward": how check and solve name it
  const char* description;  // one line for the tool's help
  EffortUnit unit;
  // The expected effort of a player of this kind on a level with exactly one winning path;
  // larger than kEffortLimit when the player's search would run beyond it.
  double (*effort)(const PuzzleView& view);
};

// A player gives up long before this many partial paths; a board whose search runs past it is no
// level (the checker says so).
constexpr double kEffortLimit = 200'000;

// Every strategy, in the order check and solve print them.
const std::vector<Strategy>& Strategies();

// Each strategy's effort on the level, in the order of Strategies().
std::vector<double> Efforts(const PuzzleView& view);

// What a level's answer and losing paths say about division: the division steps on each and how
// many of them come out whole (a tell when the answer's divisions come out whole far more often).
struct DivisionTells {
  long long answer_divisions = 0, answer_whole = 0;
  long long losing_divisions = 0, losing_whole = 0;

  DivisionTells& operator+=(const DivisionTells& more) {
    answer_divisions += more.answer_divisions;
    answer_whole += more.answer_whole;
    losing_divisions += more.losing_divisions;
    losing_whole += more.losing_whole;
    return *this;
  }
};
DivisionTells DivisionsOf(const PuzzleView& view);

}  // namespace levels
