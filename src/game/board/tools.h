// Static helpers of the board: the colour of a node kind, the turn that points a line from one
// node to another, and the single judging step that works a running value through one node.
// The judging step is the puzzle model's own (board.h); nodes, lines and judging call it here.
#pragma once

#include "game/model/detail.h"
#include "game/model/element_type.h"
#include "runtime/core/math.h"

class Tools {
public:
  // The running value after the node: start and addition add its count, subtraction and end
  // subtract it, multiplication multiplies, division divides (IEEE 754: by 0 gives an infinity
  // or a NaN, never 0); any other kind leaves the value. Single precision, count converted first.
  static float GetElementCount(float count, const Detail& detail);

  // The node image colour of a kind (its row of the operations); white for a number that is no
  // kind.
  static Color GetElementColor(ElementType elementType);

  // The turn in degrees (0 to 360) from `from_` to `to_` about z: the unsigned angle A when the
  // cross product's z is positive (counter-clockwise), otherwise 360 - A. So up to up is 360.
  static float angle_360(Vector3 from_, Vector3 to_);
};
