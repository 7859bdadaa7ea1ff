// What the game says about a path in words and numbers, worked out on the puzzle model: the value
// a path has reached (shown while it is drawn, and against the target on a loss) and a won path
// written as an equation.
#pragma once

#include <span>
#include <string>

#include "game/model/board.h"

namespace puzzle {

// The number the path has worked out so far: the starting number through its operations, with
// the judge's own single-precision steps, leaving out the target of an end node it ends on.
float Reached(const Board& board, std::span<const int> path);

// A value as the player reads it: the shortest decimal that gives the same single-precision
// number back ("72", "3.5", "12.999999"); "无法计算" for an infinity or a not-a-number.
std::string NumberText(float value);

// Why a judged path lost: the sum the path made and the target, "(6 + 5) × 2 = 22，目标 11";
// "结果 9，目标 11" for a path with no operation on it.
std::string LossReason(const Board& board, std::span<const int> path);

// The operations of a path as a sum, "(3 + 2) × 4": read left to right as the game works it
// out, with brackets wherever the usual order of operations would read it otherwise, and
// negative operands in brackets; the end node is left out.
std::string Sum(const Board& board, std::span<const int> path);

// A path from the start to the end node as an equation, its sum and the target:
// "(3 + 2) × 4 = 20".
std::string Equation(const Board& board, std::span<const int> path);

}  // namespace puzzle
