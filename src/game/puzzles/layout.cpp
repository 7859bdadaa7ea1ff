// Board layouts by family; see layout.h.
#include "game/puzzles/layout.h"

#include <algorithm>
#include <cmath>

#include "game/model/board_area.h"
#include "game/puzzles/checker.h"

namespace levels {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Distance(Point a, Point b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

// Sign of the turn a -> b -> c.
int Turn(Point a, Point b, Point c) {
  const long long v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return (v > 0) - (v < 0);
}

bool Cross(Point a, Point b, Point c, Point d) {
  const int o1 = Turn(a, b, c), o2 = Turn(a, b, d), o3 = Turn(c, d, a), o4 = Turn(c, d, b);
  return o1 * o2 < 0 && o3 * o4 < 0;
}

// Distance from p to the segment a-b.
double SegmentDistance(Point a, Point b, Point p) {
  const double dx = double(b.x - a.x), dy = double(b.y - a.y), len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? (double(p.x - a.x) * dx + double(p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(double(a.x) + t * dx - double(p.x), double(a.y) + t * dy - double(p.y));
}

// The usable rectangle for node centres at a scale: inside the board area with a small margin.
struct Area {
  double x0, x1, y0, y1;
};
Area UsableArea(int scale) {
  const double half = BoardArea::kNodeSize * scale / 200.0 + 8;
  return {BoardArea::kMinX + half, BoardArea::kMaxX - half, BoardArea::kMinY + half, BoardArea::kMaxY - half};
}

// Nodes and links under construction, with the rules every layout keeps.
class Builder {
public:
  Builder(Family family, int scale) {
    layout_.family = family;
    layout_.scale = scale;
    size_ = BoardArea::kNodeSize * scale / 100.0;
  }

  // A node at p, moved inside the usable area if its jitter took it out.
  int Add(Point p) {
    const Area area = UsableArea(layout_.scale);
    p.x = std::clamp<long long>(p.x, std::lround(std::ceil(area.x0)), std::lround(std::floor(area.x1)));
    p.y = std::clamp<long long>(p.y, std::lround(std::ceil(area.y0)), std::lround(std::floor(area.y1)));
    layout_.positions.push_back(p);
    return int(layout_.positions.size()) - 1;
  }
  const Point& At(int n) const { return layout_.positions[size_t(n)]; }
  int size() const { return int(layout_.positions.size()); }

  // Any two nodes keep a linked pair's gap, rim to rim.
  bool Spaced() const {
    for (int i = 0; i < size(); ++i)
      for (int j = i + 1; j < size(); ++j)
        if (Distance(At(i), At(j)) - size_ < kLinkedGap + 2) return false;
    return true;
  }

  bool Linked(int a, int b) const {
    for (auto [x, y] : layout_.links)
      if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
  }

  // Links two nodes when the line would cross no other line and pass clear of every other node.
  bool TryLink(int a, int b) {
    if (a == b || Linked(a, b)) return false;
    const Point pa = At(a), pb = At(b);
    for (auto [c, d] : layout_.links) {
      if (c == a || c == b || d == a || d == b) continue;
      if (Cross(pa, pb, At(c), At(d))) return false;
    }
    for (int c = 0; c < size(); ++c)
      if (c != a && c != b && SegmentDistance(pa, pb, At(c)) < size_ * 0.71 + 6) return false;
    layout_.links.emplace_back(a, b);
    return true;
  }

  std::vector<std::vector<int>> Adjacency() const {
    std::vector<std::vector<int>> adjacent(static_cast<size_t>(size()));
    for (auto [a, b] : layout_.links) {
      adjacent[size_t(a)].push_back(b);
      adjacent[size_t(b)].push_back(a);
    }
    return adjacent;
  }

  // Hops from `from` to every node (-1 where none).
  std::vector<int> Hops(int from) const {
    auto adjacent = Adjacency();
    std::vector<int> hops(size_t(size()), -1);
    std::vector<int> queue{from};
    hops[size_t(from)] = 0;
    for (size_t k = 0; k < queue.size(); ++k)
      for (int next : adjacent[size_t(queue[k])])
        if (hops[size_t(next)] < 0) {
          hops[size_t(next)] = hops[size_t(queue[k])] + 1;
          queue.push_back(next);
        }
    return hops;
  }

  bool Connected() const {
    auto hops = Hops(0);
    return std::none_of(hops.begin(), hops.end(), [](int h) { return h < 0; });
  }

  // A start and an end as far apart as the links allow (picked among the farthest pairs).
  void FarthestEnds(Rng& rng) {
    int best = -1;
    std::vector<std::pair<int, int>> pairs;
    for (int a = 0; a < size(); ++a) {
      auto hops = Hops(a);
      for (int b = 0; b < size(); ++b) {
        if (b == a) continue;
        if (hops[size_t(b)] > best) {
          best = hops[size_t(b)];
          pairs.clear();
        }
        if (hops[size_t(b)] == best) pairs.emplace_back(a, b);
      }
    }
    auto [s, t] = rng.Pick(pairs);
    layout_.start = s;
    layout_.end = t;
  }

  Layout& layout() { return layout_; }
  double node_size() const { return size_; }

private:
  Layout layout_;
  double size_;
};

struct Cell {
  int c, r;
};

// `count` cells of a cols x rows lattice grown from a random cell, each new one beside one
// already taken, so the region is all of a piece.
std::vector<Cell> GrowCells(int cols, int rows, int count, Rng& rng) {
  std::vector<Cell> cells{{rng.Range(0, cols - 1), rng.Range(0, rows - 1)}};
  auto taken = [&](Cell x) {
    return std::any_of(cells.begin(), cells.end(), [&](Cell y) { return y.c == x.c && y.r == x.r; });
  };
  while (int(cells.size()) < count) {
    std::vector<Cell> frontier;
    for (Cell x : cells)
      for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        Cell y{x.c + d.c, x.r + d.r};
        if (y.c >= 0 && y.r >= 0 && y.c < cols && y.r < rows && !taken(y)) frontier.push_back(y);
      }
    if (frontier.empty()) break;
    cells.push_back(rng.Pick(frontier));
  }
  return cells;
}

// A lattice region of a layout: `count` nodes on cols x rows points of the rectangle, linked to
// their lattice neighbours (straight ones more often than diagonal ones). Returns the new nodes.
std::vector<int> AddRegion(Builder& b, Area area, int cols, int rows, int count, Rng& rng, int straight, int diagonal) {
  const double dx = cols > 1 ? (area.x1 - area.x0) / (cols - 1) : 0, dy = rows > 1 ? (area.y1 - area.y0) / (rows - 1) : 0;
  const double room = std::min(cols > 1 ? dx : 1e9, rows > 1 ? dy : 1e9) - b.node_size() - kLinkedGap - 4;
  const int jitter = std::clamp(int(room / 3), 0, 14);
  std::vector<Cell> cells = GrowCells(cols, rows, count, rng);
  std::vector<int> nodes;
  for (Cell c : cells) {
    const double x = cols > 1 ? area.x0 + c.c * dx : (area.x0 + area.x1) / 2;
    const double y = rows > 1 ? area.y0 + c.r * dy : (area.y0 + area.y1) / 2;
    nodes.push_back(b.Add({std::lround(x) + rng.Range(-jitter, jitter), std::lround(y) + rng.Range(-jitter, jitter)}));
  }
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size(); ++j) {
      const int dc = std::abs(cells[i].c - cells[j].c), dr = std::abs(cells[i].r - cells[j].r);
      if (std::max(dc, dr) != 1) continue;
      if (rng.Chance(dc + dr == 1 ? straight : diagonal)) b.TryLink(nodes[i], nodes[j]);
    }
  return nodes;
}

// The lattice a region of this many nodes is laid on.
std::pair<int, int> LatticeFor(int nodes) {
  if (nodes <= 4) return {2, 3};
  if (nodes <= 6) return {3, 3};
  if (nodes <= 9) return {3, 4};
  if (nodes <= 12) return {4, 5};
  if (nodes <= 16) return {4, 6};
  return {5, 7};
}

std::optional<Layout> Grid(int nodes, Rng& rng) {
  Builder b(Family::Grid, ScaleFor(nodes));
  auto [cols, rows] = LatticeFor(nodes);
  AddRegion(b, UsableArea(b.layout().scale), cols, rows, nodes, rng, 85, 35);
  if (b.size() != nodes || !b.Connected() || !b.Spaced()) return std::nullopt;
  b.FarthestEnds(rng);
  return b.layout();
}

std::optional<Layout> Ring(int nodes, Rng& rng, Chords wanted) {
  Builder b(Family::Ring, ScaleFor(nodes));
  const Area area = UsableArea(b.layout().scale);
  const double a = (area.x1 - area.x0) / 2, h = (area.y1 - area.y0) / 2, cy = (area.y0 + area.y1) / 2;
  // Nodes evenly spaced along the ellipse (by length, not by angle, so the flat sides are not
  // crowded), each shifted a little along it.
  constexpr int kSamples = 720;
  std::vector<double> along(kSamples + 1, 0);
  auto at = [&](double t) { return std::pair<double, double>{a * std::cos(t), cy + h * std::sin(t)}; };
  for (int k = 1; k <= kSamples; ++k) {
    auto [x0, y0] = at(2 * kPi * (k - 1) / kSamples);
    auto [x1, y1] = at(2 * kPi * k / kSamples);
    along[size_t(k)] = along[size_t(k - 1)] + std::hypot(x1 - x0, y1 - y0);
  }
  const double length = along.back(), turn = rng.Range(0, 999) / 1000.0;
  // The shift keeps neighbours a linked pair's gap apart.
  const double spare = 1 - (b.node_size() + kLinkedGap + 6) / (length / nodes);
  const int shift = std::clamp(int(spare * 50), 0, 12);
  for (int k = 0; k < nodes; ++k) {
    double s = (k + turn + rng.Range(-shift, shift) / 100.0) / nodes * length;
    s = std::fmod(s + length, length);
    const size_t i = size_t(std::lower_bound(along.begin(), along.end(), s) - along.begin());
    auto [x, y] = at(2 * kPi * double(std::min<size_t>(i, kSamples)) / kSamples);
    b.Add({std::lround(x), std::lround(y)});
  }
  if (!b.Spaced()) return std::nullopt;
  for (int k = 0; k < nodes; ++k)
    if (!b.TryLink(k, (k + 1) % nodes)) return std::nullopt;
  // Chords across the ring, none crossing another: each one a short cut between two ways round.
  // A ring of n nodes takes at most n - 3 of them.
  const int most = std::max(1, nodes - 3);
  const int high = std::clamp(wanted.high > 0 ? wanted.high : nodes / 4, 1, most);
  const int chords = rng.Range(std::clamp(wanted.low, 1, high), high);
  for (int tries = 0, made = 0; made < chords && tries < 40 + 20 * chords; ++tries) {
    const int i = rng.Range(0, nodes - 1), j = (i + rng.Range(2, nodes / 2)) % nodes;
    if (b.TryLink(i, j)) ++made;
  }
  b.layout().start = rng.Range(0, nodes - 1);
  // The end about halfway round: two ways round of about the same length.
  b.layout().end = (b.layout().start + std::clamp(nodes / 2 + rng.Range(-1, 1), 1, nodes - 1)) % nodes;
  return b.layout();
}

// Two lattice halves, above and below, joined by one link.
std::optional<Layout> Bridge(int nodes, Rng& rng) {
  Builder b(Family::Bridge, ScaleFor(nodes));
  const Area area = UsableArea(b.layout().scale);
  // A wide empty band between the halves, so the bridge reads as one at a glance.
  const double gap = 2.5 * b.node_size() + 60, middle = (area.y0 + area.y1) / 2;
  const int above = nodes / 2 + rng.Range(0, nodes % 2), below = nodes - above;
  auto [cols_above, rows_above] = LatticeFor(2 * above);
  auto [cols_below, rows_below] = LatticeFor(2 * below);
  rows_above = std::max(2, rows_above / 2);
  rows_below = std::max(2, rows_below / 2);
  std::vector<int> top = AddRegion(b, {area.x0, area.x1, middle + gap / 2, area.y1}, cols_above, rows_above, above, rng, 90, 40);
  std::vector<int> bottom =
      AddRegion(b, {area.x0, area.x1, area.y0, middle - gap / 2}, cols_below, rows_below, below, rng, 90, 40);
  if (b.size() != nodes || !b.Spaced()) return std::nullopt;
  // The bridge: between a lowest node of the top half and a highest node of the bottom half.
  auto lowest = [&](const std::vector<int>& half, bool low) {
    std::vector<int> best;
    for (int n : half)
      if (best.empty() || (low ? b.At(n).y < b.At(best[0]).y - 20 : b.At(n).y > b.At(best[0]).y + 20)) best = {n};
      else if (std::abs(b.At(n).y - b.At(best[0]).y) <= 20) best.push_back(n);
    return best;
  };
  const int u = rng.Pick(lowest(top, true)), v = rng.Pick(lowest(bottom, false));
  if (!b.TryLink(u, v) || !b.Connected()) return std::nullopt;
  // Start and end away from the bridge: as far as their halves allow, or on a large board
  // anywhere but at the bridge, so that the ways across are not all long.
  auto far = [&](const std::vector<int>& half, int from) {
    auto hops = b.Hops(from);
    std::vector<int> best, away;
    for (int n : half) {
      if (n != from) away.push_back(n);
      if (best.empty() || hops[size_t(n)] > hops[size_t(best[0])]) best = {n};
      else if (hops[size_t(n)] == hops[size_t(best[0])]) best.push_back(n);
    }
    return nodes >= 10 && !away.empty() && rng.Chance(50) ? rng.Pick(away) : rng.Pick(best);
  };
  b.layout().start = far(top, u);
  b.layout().end = far(bottom, v);
  if (rng.Chance(50)) std::swap(b.layout().start, b.layout().end);
  return b.layout();
}

// Rows from top to bottom: the start, a cluster, the first narrow node, a cluster, the second
// narrow node, a cluster, the end; the first and last clusters may be left out.
std::optional<Layout> Bottlenecks(int nodes, Rng& rng) {
  Builder b(Family::Bottlenecks, ScaleFor(nodes));
  const Area area = UsableArea(b.layout().scale);
  // The three clusters between them hold the rest: the middle one two to five nodes, the first
  // and last none or two to four.
  const int rest = nodes - 4;
  int first = 0, middle = 0, last = 0;
  for (int tries = 0; tries < 30 && (middle < 2 || middle > 5); ++tries) {
    static const std::vector<int> outer{0, 2, 2, 3, 3, 4};
    first = rng.Pick(outer);
    last = rng.Pick(outer);
    middle = rest - first - last;
  }
  if (middle < 2 || middle > 5) return std::nullopt;
  std::vector<int> sizes{1};
  if (first) sizes.push_back(first);
  sizes.push_back(1);
  sizes.push_back(middle);
  sizes.push_back(1);
  if (last) sizes.push_back(last);
  sizes.push_back(1);
  if (rng.Chance(50)) std::reverse(sizes.begin(), sizes.end());
  const double dy = (area.y1 - area.y0) / double(sizes.size() - 1);
  // Cluster nodes stand a little above and below their row, as far as the gap to the rows
  // beside allows.
  const long zigzag = std::clamp(long((dy - b.node_size() - kLinkedGap - 4) / 2), 0L, 18L);
  std::vector<std::vector<int>> rows;
  for (size_t r = 0; r < sizes.size(); ++r) {
    const double y = area.y1 - dy * double(r);
    const int k = sizes[r];
    std::vector<int> row;
    const double width = std::min(area.x1 - area.x0, 150.0 * (k - 1)), x0 = -width / 2 + rng.Range(-40, 40);
    for (int i = 0; i < k; ++i) {
      const double x = k == 1 ? rng.Range(-90, 90) : x0 + width * i / (k - 1);
      const long zig = k > 1 ? (i % 2 ? zigzag : -zigzag) : 0;
      row.push_back(b.Add({std::clamp(std::lround(x), long(area.x0), long(area.x1)), std::lround(y) + zig}));
    }
    rows.push_back(row);
  }
  if (b.size() != nodes || !b.Spaced()) return std::nullopt;
  // Each node of a cluster is linked to the single node above or below it or to a neighbour in
  // its row; a single node has at least two ways to a cluster beside it.
  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    const std::vector<int>&up = rows[r], &down = rows[r + 1];
    const std::vector<int>& wide = up.size() > 1 ? up : down;
    const int single = up.size() > 1 ? down[0] : up[0];
    if (wide.size() == 1) {
      if (!b.TryLink(single, wide[0])) return std::nullopt;
      continue;
    }
    int made = 0;
    for (int n : wide)
      if ((wide.size() <= 2 || rng.Chance(70)) && b.TryLink(single, n)) ++made;
    if (made < 2) return std::nullopt;
  }
  for (const auto& row : rows)
    for (size_t i = 0; i + 1 < row.size(); ++i)
      if (rng.Chance(65)) b.TryLink(row[i], row[i + 1]);
  if (!b.Connected()) return std::nullopt;
  b.layout().start = rows.front()[0];
  b.layout().end = rows.back()[0];
  if (rng.Chance(50)) std::swap(b.layout().start, b.layout().end);
  return b.layout();
}

}  // namespace

int ScaleFor(int nodes) {
  if (nodes <= 6) return 100;
  if (nodes <= 9) return 90;
  // The densest boards keep their nodes apart at the smallest scale labels read at.
  return BoardArea::kSmallestScale;
}

std::optional<Layout> MakeLayout(Family family, int nodes, Rng& rng, Chords chords) {
  switch (family) {
    case Family::Grid: return Grid(nodes, rng);
    case Family::Ring: return Ring(nodes, rng, chords);
    case Family::Bridge: return Bridge(nodes, rng);
    case Family::Bottlenecks: return Bottlenecks(nodes, rng);
  }
  return std::nullopt;
}

}  // namespace levels
