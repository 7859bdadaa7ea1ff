// Board helpers; see tools.h.
#include "game/board/tools.h"

#include "game/model/board.h"
#include "game/model/operations.h"

float Tools::GetElementCount(float count, const Detail& detail) { return puzzle::Step(count, detail); }

Color Tools::GetElementColor(ElementType elementType) {
  const puzzle::Operation* operation = puzzle::OperationOf(elementType);
  return Color::FromHtml(operation ? operation->colour : "#ffffff").value_or(Color{1, 1, 1, 1});
}

float Tools::angle_360(Vector3 from_, Vector3 to_) {
  Vector3 cross = Vector3::Cross(from_, to_);
  float angle = Vector3::Angle(from_, to_);
  if (cross.z > 0) return angle;
  return 360.0f - angle;
}
