/*
 * Set operations on Rect that treat any empty rect (zero, negative or NaN size) as covering
 * nothing.
 */
#include "gfx/Geometry.h"

#include <algorithm>

namespace gfx {

bool Rect::contains(Point p) const {
  return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::intersects(const Rect& other) const { return !intersection(other).isEmpty(); }

Rect Rect::intersection(const Rect& other) const {
  if (isEmpty() || other.isEmpty()) return {};
  float x0 = std::max(minX(), other.minX());
  float y0 = std::max(minY(), other.minY());
  float x1 = std::min(maxX(), other.maxX());
  float y1 = std::min(maxY(), other.maxY());
  // Rects that share only an edge, such as {0,0,10,10} and {10,0,5,5}, give x1 == x0 and so an
  // empty result.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::united(const Rect& other) const {
  if (isEmpty()) return other;
  if (other.isEmpty()) return *this;
  float x0 = std::min(minX(), other.minX());
  float y0 = std::min(minY(), other.minY());
  float x1 = std::max(maxX(), other.maxX());
  float y1 = std::max(maxY(), other.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::inset(const EdgeInsets& in) const {
  // Insets wider than the rect leave a negative size, which isEmpty reports as empty.
  return {x() + in.left, y() + in.top, width() - in.left - in.right, height() - in.top - in.bottom};
}

}  // namespace gfx
