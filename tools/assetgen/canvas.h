// Shapes for the game's sprites as signed distance functions (pixels, negative inside), and a
// rasteriser that turns them into anti-aliased white RGBA pictures on a transparent ground.
// Used by the sprite designs in sprite_designs.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace canvas {

struct Point {
  double x = 0;
  double y = 0;
};

// Image coordinates: x to the right, y down, pixel (i, j) centred on (i + 0.5, j + 0.5).
using Shape = std::function<double(Point)>;

Shape Circle(Point centre, double radius);
Shape Ring(Point centre, double radius, double half_width);
// A ring piece from `from_deg` counter-clockwise (as seen on screen, 0 = right, 90 = up) to
// `to_deg`, with round ends.
Shape Arc(Point centre, double radius, double half_width, double from_deg, double to_deg);
// A rectangle with rounded corners (radius 0: square corners).
Shape Box(Point centre, Point half_size, double corner_radius);
// A stroke of half width `half_width` from a to b with round ends.
Shape Segment(Point a, Point b, double half_width);
// An ellipse turned `angle_deg` counter-clockwise on screen (the distance is approximate but
// right at the edge, which is all the anti-aliasing needs).
Shape Ellipse(Point centre, Point radii, double angle_deg);
// A convex or concave polygon, points in either winding.
Shape Polygon(std::vector<Point> points);

Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape shape, Shape hole);

struct Shadow {
  Point offset{0, 3};
  double blur = 4;      // pixels over which the shadow fades out
  double opacity = 0.3;
};

// White where `shape` covers, alpha from the coverage over `softness` pixels; an optional
// soft black shadow underneath. Fully transparent pixels stay white so filtering never
// darkens the edges.
std::vector<uint8_t> Render(int width, int height, const Shape& shape, double softness = 1.0,
                            const Shadow* shadow = nullptr);

}  // namespace canvas
