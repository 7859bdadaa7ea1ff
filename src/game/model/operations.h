// The node kinds, one row each: what a node of the kind does to the running value (in the judge's
// single precision and exactly), how the node is labelled, coloured and drawn, how an equation
// writes it, and what the level tool makes of it. The judge, the nodes, the equations, the level
// tool's fractions, generator and grader and the asset generator all read a kind here, so a new
// operation is one row, with the drawing of its sprite and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "game/model/element_type.h"

namespace puzzle {

// 128-bit integers (a GCC and Clang extension): wide enough for every product of two 64-bit
// numbers, so an exact step never overflows.
__extension__ typedef __int128 Int128;

// An exact value as a fraction, not yet reduced: num / den; a den of 0 is no value at all (a
// division by zero happened on the way).
struct Ratio {
  Int128 num = 0;
  Int128 den = 1;
};

// What a kind is on a path: where it starts, an operation on the running value, where it ends.
enum class Role : uint8_t { Start, Operation, End };

struct Operation {
  ElementType type;
  Role role;
  // The judging step: the running value after the node, in single precision with the count
  // converted first. Judging compares the final value exactly, so it is one single-precision
  // operation (IEEE 754: a division by 0 gives an infinity or a NaN, never 0).
  float (*step)(float value, float count);
  // The same step exactly, and the step undone: the value before the node, given the value after
  // it, as a player working back from the target reckons it.
  Ratio (*exact)(Ratio value, Int128 count);
  Ratio (*undo)(Ratio value, Int128 count);
  const char* label;   // before the number on the node ("+"; nothing on a start node)
  const char* title;   // shown in place of the icon on a start or end node; nullptr on the others
  const char* icon;    // the sprite's name below "Elements/"
  const char* colour;  // the node's colour, "#RRGGBB"
  // An equation writes the count after this sign (" + "). An operation binds this tightly: what
  // comes before it and binds more loosely at its top is bracketed ("(3 + 2) × 4").
  const char* symbol;
  int binding;
  // The level tool's: the kind's name in the node tables it writes ("加法"), the idea a level
  // whose answer uses it brings ("addition"; nullptr on start and end), whether the generator
  // draws its count as a factor (from 2) rather than an amount (from 1), how often it comes up in
  // the generator's mix of every operation, and the operation that undoes it with the same count.
  const char* name;
  const char* idea;
  bool scales;
  int mix;
  std::optional<ElementType> inverse;
};

// The steps and bindings of the rows below.
namespace steps {

// Each keeps the order of operands the judge has always worked in.
inline float Add(float value, float count) { return count + value; }
inline float Subtract(float value, float count) { return value - count; }
inline float Multiply(float value, float count) { return count * value; }
inline float Divide(float value, float count) { return value / count; }

inline Ratio AddExactly(Ratio v, Int128 count) { return {v.num + count * v.den, v.den}; }
inline Ratio SubtractExactly(Ratio v, Int128 count) { return {v.num - count * v.den, v.den}; }
inline Ratio MultiplyExactly(Ratio v, Int128 count) { return {v.num * count, v.den}; }
// A division by 0 has no value, and neither has multiplying by 0 undone (any value gives 0).
inline Ratio DivideExactly(Ratio v, Int128 count) {
  return count == 0 ? Ratio{0, 0} : Ratio{v.num, v.den * count};
}
inline Ratio UndoDivision(Ratio v, Int128 count) { return count == 0 ? Ratio{0, 0} : MultiplyExactly(v, count); }

inline constexpr int kSums = 1, kProducts = 2;

}  // namespace steps

// The rows. Row n is the kind numbered n, so a kind is found by its number.
inline constexpr Operation kOperations[] = {
    {.type = ElementType::起点, .role = Role::Start,
     .step = steps::Add, .exact = steps::AddExactly, .undo = steps::SubtractExactly,
     .label = "", .title = "起点", .icon = "1000", .colour = "#000000", .symbol = "", .binding = 0,
     .name = "起点", .idea = nullptr, .scales = false, .mix = 0, .inverse = std::nullopt},
    {.type = ElementType::加法, .role = Role::Operation,
     .step = steps::Add, .exact = steps::AddExactly, .undo = steps::SubtractExactly,
     .label = "+", .title = nullptr, .icon = "1001", .colour = "#FF270D", .symbol = " + ", .binding = steps::kSums,
     .name = "加法", .idea = "addition", .scales = false, .mix = 2, .inverse = ElementType::减法},
    {.type = ElementType::减法, .role = Role::Operation,
     .step = steps::Subtract, .exact = steps::SubtractExactly, .undo = steps::AddExactly,
     .label = "-", .title = nullptr, .icon = "1002", .colour = "#4C7DFF", .symbol = " - ", .binding = steps::kSums,
     .name = "减法", .idea = "subtraction", .scales = false, .mix = 2, .inverse = ElementType::加法},
    {.type = ElementType::乘法, .role = Role::Operation,
     .step = steps::Multiply, .exact = steps::MultiplyExactly, .undo = steps::DivideExactly,
     .label = "x", .title = nullptr, .icon = "1003", .colour = "#179800", .symbol = " × ", .binding = steps::kProducts,
     .name = "乘法", .idea = "multiplication", .scales = true, .mix = 1, .inverse = ElementType::除法},
    {.type = ElementType::除法, .role = Role::Operation,
     .step = steps::Divide, .exact = steps::DivideExactly, .undo = steps::UndoDivision,
     .label = "÷", .title = nullptr, .icon = "1004", .colour = "#FFE80D", .symbol = " ÷ ", .binding = steps::kProducts,
     .name = "除法", .idea = "division", .scales = true, .mix = 1, .inverse = ElementType::乘法},
    {.type = ElementType::终点, .role = Role::End,
     .step = steps::Subtract, .exact = steps::SubtractExactly, .undo = steps::AddExactly,
     .label = "=", .title = "终点", .icon = "1000", .colour = "#000000", .symbol = " = ", .binding = 0,
     .name = "终点", .idea = nullptr, .scales = false, .mix = 0, .inverse = std::nullopt},
};
static_assert(
    [] {
      for (size_t n = 0; n < std::size(kOperations); ++n)
        if (static_cast<size_t>(kOperations[n].type) != n) return false;
      return true;
    }(),
    "the rows of kOperations are in the order of the kinds' numbers");

// Every kind, in the order of their numbers.
constexpr std::span<const Operation> Operations() { return kOperations; }
// A kind's row; nullptr for a number that is no kind (a table may hold any integer).
constexpr const Operation* OperationOf(ElementType type) {
  const auto n = static_cast<int32_t>(type);
  return n >= 0 && size_t(n) < std::size(kOperations) ? &kOperations[n] : nullptr;
}

// use(row) with the kind's row as a constant of the compile (row is a std::integral_constant
// holding the row's number: kOperations[row] names it), or otherwise() for a number that is no
// kind. A step taken through such a row is a call the compiler sees, which it inlines as it would
// a switch on the kind: for the steps that the judge and the level tool take on every path.
template <typename Use, typename Otherwise>
constexpr auto WithOperation(ElementType type, Use use, Otherwise otherwise) {
  constexpr size_t kRows = std::size(kOperations);
  static_assert(kRows <= 8, "WithOperation has a case for each of up to 8 rows: add cases for more");
  // A switch, so the kinds' steps are reached through one jump as the judge's loop always was.
  auto row = [&]<size_t k>(std::integral_constant<size_t, k> at) {
    if constexpr (k < kRows) {
      return use(at);
    } else {
      return otherwise();
    }
  };
  switch (static_cast<int32_t>(type)) {
    case 0: return row(std::integral_constant<size_t, 0>{});
    case 1: return row(std::integral_constant<size_t, 1>{});
    case 2: return row(std::integral_constant<size_t, 2>{});
    case 3: return row(std::integral_constant<size_t, 3>{});
    case 4: return row(std::integral_constant<size_t, 4>{});
    case 5: return row(std::integral_constant<size_t, 5>{});
    case 6: return row(std::integral_constant<size_t, 6>{});
    case 7: return row(std::integral_constant<size_t, 7>{});
    default: return otherwise();
  }
}

}  // namespace puzzle
