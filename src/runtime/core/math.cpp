#include "runtime/core/math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

float Vector3::Magnitude() const { return std::sqrt(x * x + y * y + z * z); }

Vector3 Vector3::Normalized() const {
  float m = Magnitude();
  if (m > 1e-5f) return {x / m, y / m, z / m};
  return {};
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  // Product of the lengths, kept in double so tiny vectors do not underflow to a false zero.
  double denominator = std::sqrt(double(Dot(from, from)) * double(Dot(to, to)));
  if (denominator < 1e-15) return 0.0f;
  double cosine = std::clamp(double(Dot(from, to)) / denominator, -1.0, 1.0);
  return float(std::acos(cosine) * 180.0 / std::numbers::pi);
}

Vector3 Vector3::RotateZ(Vector3 v, float degrees) {
  double rad = double(degrees) * std::numbers::pi / 180.0;
  float c = float(std::cos(rad)), s = float(std::sin(rad));
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = float(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHtmlRgb() const {
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(r), byte(g), byte(b));
  return buffer;
}

float Color::RelativeLuminance() const {
  auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

float Color::ContrastRatio(Color a, Color b) {
  const float la = a.RelativeLuminance(), lb = b.RelativeLuminance();
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Color::InkOn(Color background) {
  const Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}
