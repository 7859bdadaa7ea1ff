// Building a board from a node table; see level_board.h.
#include "level_board.h"

#include <algorithm>

#include "game/board/number_list.h"

namespace levels {

bool LevelBoard::Linked(int a, int b) const {
  const auto& list = neighbours[size_t(a)];
  return std::find(list.begin(), list.end(), b) != list.end();
}

LevelBoard BuildBoard(const Details& table) {
  LevelBoard board;
  board.nodes = table.simple_detail;
  const int count = int(board.nodes.size());
  board.neighbours.assign(size_t(count), {});
  auto add_link = [&](int from, int to) {
    auto& list = board.neighbours[size_t(from)];
    if (std::find(list.begin(), list.end(), to) != list.end()) return false;
    list.push_back(to);
    return true;
  };
  for (int i = 0; i < count; ++i) {
    auto links = NumberList::ReadLinkIds(board.nodes[size_t(i)].link_ids, count);
    for (int32_t n : links.numbers) {
      int j = n - 1;
      if (add_link(i, j)) {
        board.lines.emplace_back(i, j);
        add_link(j, i);
      }
    }
    if (!links.ok()) {
      board.link_error = "node " + std::to_string(i + 1) + ": " + links.error;
      board.link_error_node = i;
      break;  // board loading stops at the bad piece
    }
  }
  return board;
}

Point Centre(const Detail& node, const Chaper& level) {
  return {static_cast<long long>(node.pos_x) + level.offset_x, static_cast<long long>(node.pos_y) + level.offset_y};
}

std::string Label(const Detail& node) {
  std::string number = std::to_string(node.count);
  switch (node.type) {
    case ElementType::起点: return number;
    case ElementType::加法: return "+" + number;
    case ElementType::减法: return "-" + number;
    case ElementType::乘法: return "x" + number;
    case ElementType::除法: return "÷" + number;
    case ElementType::终点: return "=" + number;
  }
  return "?";
}

}  // namespace levels
