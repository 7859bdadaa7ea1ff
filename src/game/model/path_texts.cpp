// The words and numbers said about a path; see path_texts.h.
#include "game/model/path_texts.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "game/model/operations.h"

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
  const std::string reached = NumberText(Reached(board, path));
  const std::string sum = Sum(board, path);
  std::string reason = sum.find(' ') == std::string::npos ? "结果 " + reached : sum + " = " + reached;
  if (const Detail* end = EndOf(board, path)) reason += "，目标 " + std::to_string(end->count);
  return reason;
}

std::string Sum(const Board& board, std::span<const int> path) {
  std::string text;
  // How tightly the text so far binds at its top, outside any bracket: a lone number most.
  int top = std::numeric_limits<int>::max();
  for (int n : path) {
    if (!board.Has(n)) break;
    const Detail& node = board.nodes[static_cast<size_t>(n)];
    const Operation* operation = OperationOf(node.type);
    if (!operation) continue;
    switch (operation->role) {
      case Role::Start:
        text = std::to_string(node.count);  // a start node starts the reading
        top = std::numeric_limits<int>::max();
        break;
      case Role::Operation:
        // The game works on all that came before: what binds more loosely is bracketed.
        if (top < operation->binding) text = "(" + text + ")";
        text += operation->symbol + Operand(node.count);
        top = operation->binding;
        break;
      case Role::End:
        return text;
    }
  }
  return text;
}

std::string Equation(const Board& board, std::span<const int> path) {
  const Detail* end = EndOf(board, path);
  if (!end) return Sum(board, path);
  // The end node's sign is the equals sign the sum and the target are written with.
  const Operation* operation = OperationOf(end->type);
  return Sum(board, path) + std::string(operation ? operation->symbol : " = ") + std::to_string(end->count);
}

}  // namespace puzzle
