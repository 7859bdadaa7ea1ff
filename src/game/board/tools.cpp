// Board helpers; see tools.h.
#include "game/board/tools.h"

#include "game/model/board.h"

float Tools::GetElementCount(float count, const Detail& detail) { return puzzle::Step(count, detail); }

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
