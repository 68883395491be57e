#pragma once
// Points and rectangles in character cells. A rectangle is left, top, right,
// bottom with right and bottom exclusive, relative to its owner.

#include <algorithm>

namespace ui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Rect {
  Point a;  // top left, inclusive
  Point b;  // bottom right, exclusive

  Rect() = default;
  Rect(int left, int top, int right, int bottom) : a{left, top}, b{right, bottom} {}
  Rect(Point topLeft, Point bottomRight) : a(topLeft), b(bottomRight) {}

  int Width() const { return b.x - a.x; }
  int Height() const { return b.y - a.y; }
  bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  bool Contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

  Rect Moved(int dx, int dy) const { return {a.x + dx, a.y + dy, b.x + dx, b.y + dy}; }
  // Shrinks by dx on the left and right and by dy on the top and bottom (negative grows).
  Rect Grown(int dx, int dy) const { return {a.x - dx, a.y - dy, b.x + dx, b.y + dy}; }
  Rect Intersect(const Rect& r) const {
    return {std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x), std::min(b.y, r.b.y)};
  }
  Rect Union(const Rect& r) const {
    return {std::min(a.x, r.a.x), std::min(a.y, r.a.y), std::max(b.x, r.b.x), std::max(b.y, r.b.y)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace ui
