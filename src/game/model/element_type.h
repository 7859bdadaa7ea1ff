// The kind of a board node, as the node tables write it (an integer). Nodes, path building,
// judging and the level tool all switch on it; a table may hold any integer, so values outside
// the named six are representable and are treated as "no kind" where the game meets them.
#pragma once

#include <cstdint>

enum class ElementType : int32_t { 起点 = 0, 加法 = 1, 减法 = 2, 乘法 = 3, 除法 = 4, 终点 = 5 };
