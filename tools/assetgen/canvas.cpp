// Signed distance shapes and their rasteriser for the sprite designs.
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canvas {
namespace {
double Length(double x, double y) { return std::hypot(x, y); }
double Radians(double deg) { return deg * std::numbers::pi / 180.0; }
// Coverage of a pixel whose centre lies `d` pixels from an edge (negative inside).
double Coverage(double d, double softness) { return std::clamp(0.5 - d / softness, 0.0, 1.0); }
}  // namespace

Shape Circle(Point c, double r) {
  return [=](Point p) { return Length(p.x - c.x, p.y - c.y) - r; };
}

Shape Ring(Point c, double r, double w) {
  return [=](Point p) { return std::abs(Length(p.x - c.x, p.y - c.y) - r) - w; };
}

Shape Arc(Point c, double r, double w, double from_deg, double to_deg) {
  const double from = Radians(from_deg);
  const double span = Radians(to_deg - from_deg);
  const Point a{c.x + r * std::cos(from), c.y - r * std::sin(from)};
  const Point b{c.x + r * std::cos(from + span), c.y - r * std::sin(from + span)};
  return [=](Point p) {
    const double dx = p.x - c.x, dy = c.y - p.y;  // y up, so angles run counter-clockwise on screen
    double angle = std::atan2(dy, dx) - from;
    const double turn = 2 * std::numbers::pi;
    angle = std::fmod(std::fmod(angle, turn) + turn, turn);
    if (angle <= span) return std::abs(Length(dx, dy) - r) - w;
    return std::min(Length(p.x - a.x, p.y - a.y), Length(p.x - b.x, p.y - b.y)) - w;
  };
}

Shape Box(Point c, Point half, double radius) {
  return [=](Point p) {
    const double qx = std::abs(p.x - c.x) - half.x + radius;
    const double qy = std::abs(p.y - c.y) - half.y + radius;
    return Length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
  };
}

Shape Segment(Point a, Point b, double w) {
  return [=](Point p) {
    const double bx = b.x - a.x, by = b.y - a.y;
    const double px = p.x - a.x, py = p.y - a.y;
    const double len2 = bx * bx + by * by;
    const double h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0, 1.0) : 0.0;
    return Length(px - bx * h, py - by * h) - w;
  };
}

Shape Ellipse(Point c, Point radii, double angle_deg) {
  const double cs = std::cos(Radians(angle_deg)), sn = std::sin(Radians(angle_deg));
  return [=](Point p) {
    const double dx = p.x - c.x, dy = c.y - p.y;
    const double x = dx * cs + dy * sn, y = -dx * sn + dy * cs;  // into the ellipse's own frame
    const double k0 = Length(x / radii.x, y / radii.y);
    const double k1 = Length(x / (radii.x * radii.x), y / (radii.y * radii.y));
    if (k1 == 0) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0) / k1;
  };
}

Shape Polygon(std::vector<Point> v) {
  return [v = std::move(v)](Point p) {
    double d2 = 1e300;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
      const double wx = p.x - v[i].x, wy = p.y - v[i].y;
      const double len2 = ex * ex + ey * ey;
      const double h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0, 1.0) : 0.0;
      d2 = std::min(d2, (wx - ex * h) * (wx - ex * h) + (wy - ey * h) * (wy - ey * h));
      // Even-odd crossing test on a ray to the right.
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < v[i].x + (p.y - v[i].y) * ex / ey) inside = !inside;
    }
    return inside ? -std::sqrt(d2) : std::sqrt(d2);
  };
}

Shape Union(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](Point p) {
    double d = 1e300;
    for (const Shape& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

Shape Subtract(Shape shape, Shape hole) {
  return [=](Point p) { return std::max(shape(p), -hole(p)); };
}

std::vector<uint8_t> Render(int width, int height, const Shape& shape, double softness, const Shadow* shadow) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const Point p{i + 0.5, j + 0.5};
      const double glyph = Coverage(shape(p), softness);
      double under = 0;
      if (shadow) {
        const double d = shape({p.x - shadow->offset.x, p.y - shadow->offset.y});
        const double t = std::clamp(0.5 - d / shadow->blur, 0.0, 1.0);
        under = shadow->opacity * t * t * (3 - 2 * t);
      }
      // White glyph over a black shadow ("over" compositing, straight alpha).
      const double alpha = glyph + under * (1 - glyph);
      const double white = alpha > 0 ? glyph / alpha : 1.0;
      uint8_t* px = &rgba[(size_t(j) * size_t(width) + size_t(i)) * 4];
      const auto level = uint8_t(std::lround(255.0 * white));
      px[0] = px[1] = px[2] = level;
      px[3] = uint8_t(std::lround(255.0 * alpha));
    }
  }
  return rgba;
}

}  // namespace canvas
