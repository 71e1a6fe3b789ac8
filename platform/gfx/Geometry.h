#pragma once

// Plain value types for layout and drawing: floats in points, origin at the top left.

namespace gfx {

struct Point {
  float x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

struct Size {
  float width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct EdgeInsets {
  float top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(float x, float y, float w, float h) : origin{x, y}, size{w, h} {}
  Rect(Point o, Size s) : origin(o), size(s) {}

  float x() const { return origin.x; }
  float y() const { return origin.y; }
  float width() const { return size.width; }
  float height() const { return size.height; }
  float minX() const { return origin.x; }
  float maxX() const { return origin.x + size.width; }
  float midX() const { return origin.x + size.width / 2; }
  float minY() const { return origin.y; }
  float maxY() const { return origin.y + size.height; }
  float midY() const { return origin.y + size.height / 2; }
  Point center() const { return {midX(), midY()}; }

  // Half-open: the right and bottom edges are outside.
  bool contains(Point p) const;
  // Rects that only touch do not intersect; empty rects intersect nothing.
  bool intersects(const Rect& other) const;
  // An empty Rect() when they do not intersect.
  Rect intersection(const Rect& other) const;
  // The union ignores empty rects (a zero-sized rect does not stretch the result).
  Rect united(const Rect& other) const;
  Rect offsetBy(float dx, float dy) const { return {x() + dx, y() + dy, width(), height()}; }
  Rect inset(const EdgeInsets& in) const;
  Rect insetBy(float dx, float dy) const { return {x() + dx, y() + dy, width() - 2 * dx, height() - 2 * dy}; }
  bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }  // NaN sizes are empty

  bool operator==(const Rect&) const = default;
};

}  // namespace gfx
