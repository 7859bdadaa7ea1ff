// Board helpers; see tools.h.
#include "game/board/tools.h"

float Tools::GetElementCount(float count, const Detail& detail) {
  // One single-precision operation per step, the count converted first: judging compares the
  // final value exactly, so nothing here may be computed wider.
  const float operand = static_cast<float>(detail.count);
  const float value = count;
  switch (detail.type) {
    case ElementType::起点:
    case ElementType::加法:
      return operand + value;
    case ElementType::减法:
    case ElementType::终点:
      return value - operand;
    case ElementType::乘法:
      return operand * value;
    case ElementType::除法:
      return value / operand;
  }
  return count;
}

Color Tools::GetElementColor(ElementType elementType) {
  const char* html = "#ffffff";
  switch (elementType) {
    case ElementType::起点: html = "#000000"; break;
    case ElementType::加法: html = "#FF270D"; break;
    case ElementType::减法: html = "#4C7DFF"; break;
    case ElementType::乘法: html = "#179800"; break;
    case ElementType::除法: html = "#FFE80D"; break;
    case ElementType::终点: html = "#000000"; break;
  }
  return Color::FromHtml(html).value_or(Color{1, 1, 1, 1});
}

float Tools::angle_360(Vector3 from_, Vector3 to_) {
  Vector3 cross = Vector3::Cross(from_, to_);
  float angle = Vector3::Angle(from_, to_);
  if (cross.z > 0) return angle;
  return 360.0f - angle;
}
