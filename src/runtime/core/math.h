// Vector maths of the 2D scene: three-component vectors (z is kept for rotations about the z
// axis and cross products), two-component vectors, and colours with four float channels.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

struct Vector2 {
  float x = 0, y = 0;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vector2, Vector2) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  static Vector3 Up() { return {0, 1, 0}; }
  static Vector3 One() { return {1, 1, 1}; }

  float Magnitude() const;
  // A vector of length 0.00001 or less normalises to the zero vector.
  Vector3 Normalized() const;

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b);
  // The unsigned angle between the two in degrees, 0 to 180; 0 when either is (nearly) zero.
  static float Angle(Vector3 from, Vector3 to);
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  // Turns v about the z axis by the given degrees, counter-clockwise for positive angles.
  static Vector3 RotateZ(Vector3 v, float degrees);

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vector3, Vector3) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;

  // "#RRGGBB" or "#RRGGBBAA" (case-insensitive); nothing for any other text.
  static std::optional<Color> FromHtml(std::string_view text);
  // "#RRGGBB" of the rounded channels.
  std::string ToHtmlRgb() const;
  // How bright the colour looks, 0 (black) to 1 (white): the sRGB channels made linear and
  // weighted as the eye weighs them (alpha left out).
  float RelativeLuminance() const;
  // How well one colour reads on the other: 1 (the same) to 21 (black on white); text wants at
  // least 4.5.
  static float ContrastRatio(Color a, Color b);
  // Black or white, whichever reads better on the colour.
  static Color InkOn(Color background);
};
