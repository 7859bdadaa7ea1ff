// The words and numbers said about a path; see path_texts.h.
#include "game/model/path_texts.h"

#include <charconv>
#include <cmath>

namespace puzzle {

namespace {
const Detail* EndOf(const Board& board, std::span<const int> path) {
  if (path.empty() || !board.IsEnd(path.back())) return nullptr;
  return &board.nodes[static_cast<size_t>(path.back())];
}

std::string Operand(int32_t count) {
  const std::string digits = std::to_string(count);
  return count < 0 ? "(" + digits + ")" : digits;
}
}  // namespace

float Reached(const Board& board, std::span<const int> path) {
  if (EndOf(board, path)) path = path.first(path.size() - 1);
  return Value(board, path);
}

std::string NumberText(float value) {
  if (!std::isfinite(value)) return "无法计算";
  if (value == 0.0f) return "0";  // a -0 reads as 0 too
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "无法计算";
}

std::string LossReason(const Board& board, std::span<const int> path) {
  std::string reason = "结果 " + NumberText(Reached(board, path));
  if (const Detail* end = EndOf(board, path)) reason += "，目标 " + std::to_string(end->count);
  return reason;
}

std::string Equation(const Board& board, std::span<const int> path) {
  std::string text;
  bool sum_at_top = false;  // the text so far ends in a + or - outside any bracket
  for (int n : path) {
    if (!board.Has(n)) break;
    const Detail& node = board.nodes[static_cast<size_t>(n)];
    switch (node.type) {
      case ElementType::起点:
        text = std::to_string(node.count);  // a start node starts the reading
        sum_at_top = false;
        break;
      case ElementType::加法:
      case ElementType::减法:
        text += (node.type == ElementType::加法 ? " + " : " - ") + Operand(node.count);
        sum_at_top = true;
        break;
      case ElementType::乘法:
      case ElementType::除法:
        // The game multiplies what came before: a sum before it is bracketed.
        if (sum_at_top) text = "(" + text + ")";
        text += (node.type == ElementType::乘法 ? " × " : " ÷ ") + Operand(node.count);
        sum_at_top = false;
        break;
      case ElementType::终点:
        text += " = " + std::to_string(node.count);
        return text;
    }
  }
  return text;
}

}  // namespace puzzle
