/*
 * Implements Canvas on a Cairo context created for the surface and pre-scaled, so callers work in
 * points. Each fill or stroke builds a path, sets the colour as source, then fills or strokes.
 * Transform calls are filtered so they cannot break the context. A shadow is a stack of rounded
 * rectangles composited as one group, optionally limited to strips outside an area the caller
 * paints next. Layers are Cairo groups whose alphas wait in layerAlphas_; the destructor
 * composites any still open, then flushes the target.
 */
#include "gfx/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace gfx {

Canvas::Canvas(Surface& target, float scale) : cr_(cairo_create(target.cairoSurface())), scale_(scale) {
  // From here on one user unit is one point, covering `scale` device pixels.
  cairo_scale(cr_, scale, scale);
}

Canvas::~Canvas() {
  while (!layerAlphas_.empty()) endLayer();
  cairo_surface_flush(cairo_get_target(cr_));
  cairo_destroy(cr_);
}

void Canvas::save() { cairo_save(cr_); }
void Canvas::restore() { cairo_restore(cr_); }
// A singular or non-finite matrix would put the Cairo context in an error state that silently
// drops all later drawing, so such transforms are ignored.
void Canvas::translate(float dx, float dy) {
  if (std::isfinite(dx) && std::isfinite(dy)) cairo_translate(cr_, dx, dy);
}
void Canvas::scale(float sx, float sy) {
  // A zero factor would make the matrix singular.
  if (std::isfinite(sx) && std::isfinite(sy) && sx != 0 && sy != 0) cairo_scale(cr_, sx, sy);
}
void Canvas::rotate(float radians) {
  if (std::isfinite(radians)) cairo_rotate(cr_, radians);
}

void Canvas::clip(const Rect& rect) {
  // Negative sizes become zero, which clips everything out.
  cairo_rectangle(cr_, rect.x(), rect.y(), std::max(rect.width(), 0.0f), std::max(rect.height(), 0.0f));
  cairo_clip(cr_);
}

void Canvas::clipRounded(const Rect& rect, float radius) {
  roundedRectPath(rect, radius);
  cairo_clip(cr_);
}

Rect Canvas::clipBounds() const {
  double x0, y0, x1, y1;
  cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
  // The extents are taken in current user space, so under rotation this is a bounding box.
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
}

void Canvas::clear(const Color& color) {
  cairo_save(cr_);
  // SOURCE replaces pixels instead of blending, so a translucent colour writes its own alpha.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  setColor(color);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::fillRect(const Rect& rect, const Color& color) {
  // Empty rects and clear colours draw nothing and touch no state.
  if (rect.isEmpty() || color.isClear()) return;
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  setColor(color);
  cairo_fill(cr_);
}

void Canvas::fillRoundedRect(const Rect& rect, float radius, const Color& color) {
  if (rect.isEmpty() || color.isClear()) return;
  roundedRectPath(rect, radius);
  setColor(color);
  cairo_fill(cr_);
}

void Canvas::fillEllipse(const Rect& rect, const Color& color) {
  if (rect.isEmpty() || color.isClear()) return;
  // The unit circle is built under a temporary translate and scale, which makes it an ellipse.
  // cairo_restore leaves the path alone and only resets the transform.
  cairo_save(cr_);
  cairo_translate(cr_, rect.midX(), rect.midY());
  cairo_scale(cr_, rect.width() / 2, rect.height() / 2);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr_);
  setColor(color);
  cairo_fill(cr_);
}

void Canvas::strokeRoundedRect(const Rect& rect, float radius, float lineWidth, const Color& color) {
  if (rect.isEmpty() || lineWidth <= 0 || color.isClear()) return;
  float half = lineWidth / 2;
  // Insetting by half the line width puts the stroke's outer edge on the rect, and shrinking the
  // radius by the same amount keeps the outer curve at `radius`. For example, width 2 and radius 8
  // stroke a path inset by 1 with radius 7.
  roundedRectPath(rect.insetBy(half, half), std::max(radius - half, 0.0f));
  cairo_set_line_width(cr_, lineWidth);
  setColor(color);
  cairo_stroke(cr_);
}

void Canvas::drawLine(Point from, Point to, float lineWidth, const Color& color) {
  if (lineWidth <= 0 || color.isClear()) return;
  cairo_move_to(cr_, from.x, from.y);
  cairo_line_to(cr_, to.x, to.y);
  cairo_set_line_width(cr_, lineWidth);
  setColor(color);
  cairo_stroke(cr_);
}

void Canvas::fillPolygon(const std::vector<Point>& points, const Color& color) {
  if (points.size() < 3 || color.isClear()) return;
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
  // Closing the path joins the last point back to the first.
  cairo_close_path(cr_);
  setColor(color);
  cairo_fill(cr_);
}

void Canvas::drawShadow(const Rect& shape, float radius, const Color& color, Size offset, float blur,
                        const Rect& coveredNext) {
  if (shape.isEmpty() || color.isClear()) return;
  const Rect moved = shape.offsetBy(offset.width, offset.height);
  // Every pixel the shadow can touch: half the blur outside the shape plus antialiasing.
  const float reach = std::max(blur, 0.0f) + 2;
  // The shadow's possible extent is the moved shape grown by reach on every side.
  const auto band = bandOutside(moved.insetBy(-reach, -reach), coveredNext);
  // When no exact split exists, the whole shadow is painted.
  if (!band) {
    paintShadow(moved, radius, color, blur);
    return;
  }
  // A full-screen view's shadow is then a few thin strips instead of full-screen fills.
  for (const DeviceBox& box : *band) {
    cairo_save(cr_);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr_, &matrix);
    // The boxes are in device pixels, so the rectangle is added under an identity matrix. The
    // matrix is put back before clipping; the path is already stored in device space.
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    cairo_set_matrix(cr_, &matrix);
    cairo_clip(cr_);
    paintShadow(moved, radius, color, blur);
    cairo_restore(cr_);
  }
}

std::optional<std::vector<Canvas::DeviceBox>> Canvas::bandOutside(const Rect& extent, const Rect& covered) const {
  if (covered.isEmpty()) return std::nullopt;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // Rotation or skew would map the axis-aligned covered rect to a non-aligned shape.
  if (m.xy != 0 || m.yx != 0) return std::nullopt;
  auto device = [&](const Rect& r) {
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    cairo_user_to_device(cr_, &x0, &y0);
    cairo_user_to_device(cr_, &x1, &y1);
    // min and max reorder the corners when a negative scale flips an axis.
    return DeviceBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  };
  const DeviceBox c = device(covered);
  const DeviceBox d = device(extent);
  // The extent is rounded outward to whole device pixels.
  const DeviceBox e{std::floor(d.x0), std::floor(d.y0), std::ceil(d.x1), std::ceil(d.y1)};
  // Whole pixels inside the covered area, kept within the extent.
  const DeviceBox i{std::clamp(std::ceil(c.x0), e.x0, e.x1), std::clamp(std::ceil(c.y0), e.y0, e.y1),
                    std::clamp(std::floor(c.x1), e.x0, e.x1), std::clamp(std::floor(c.y1), e.y0, e.y1)};
  // A non-finite extent, or no whole pixel left inside the covered area, gives no exact split.
  if (!std::isfinite(e.x0) || !std::isfinite(e.y0) || !std::isfinite(e.x1) || !std::isfinite(e.y1) ||
      i.x0 >= i.x1 || i.y0 >= i.y1)
    return std::nullopt;
  std::vector<DeviceBox> band;
  // The strips are the top and bottom at full width, then the left and right between them. For
  // example, extent 0..100 and inner box 10..90 on both axes give y 0..10, y 90..100, and x 0..10
  // and 90..100 over y 10..90. Empty strips are dropped.
  for (const DeviceBox& b : {DeviceBox{e.x0, e.y0, e.x1, i.y0}, DeviceBox{e.x0, i.y1, e.x1, e.y1},
                             DeviceBox{e.x0, i.y0, i.x0, i.y1}, DeviceBox{i.x1, i.y0, e.x1, i.y1}})
    if (b.x0 < b.x1 && b.y0 < b.y1) band.push_back(b);
  return band;
}

void Canvas::paintShadow(const Rect& moved, float radius, const Color& color, float blur) {
  if (blur <= 0) {
    fillRoundedRect(moved, radius, color);
    return;
  }
  // Nested shapes from blur/2 outside the edge to blur/2 inside, the k-th of n painted over
  // the others with alpha 1/(n-k+1): coverage ramps linearly across the edge (which reads as a
  // blur at interface sizes) and the innermost one is fully opaque, so the inside is exact.
  int steps = std::clamp(static_cast<int>(std::ceil(blur * scale_)), 2, 12);
  cairo_push_group(cr_);
  for (int k = 1; k <= steps; ++k) {
    // grow takes the centres of steps equal slices from +blur/2 down to -blur/2. For example, blur
    // 4 with 2 steps gives grow 1, then -1.
    float grow = blur / 2 - blur * (k - 0.5f) / steps;
    roundedRectPath(moved.insetBy(-grow, -grow), std::max(radius + grow, 0.0f));
    // The last shape (k == steps) gets alpha 1.
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, 1.0 / (steps - k + 1));
    cairo_fill(cr_);
  }
  cairo_pop_group_to_source(cr_);
  // The group is built at full strength and then composited once with the colour's alpha, so
  // overlapping shapes never compound that alpha.
  cairo_paint_with_alpha(cr_, std::clamp(color.a, 0.0f, 1.0f));
}

void Canvas::beginLayer(float alpha) {
  cairo_push_group(cr_);
  // The alpha waits here until endLayer pops the group.
  layerAlphas_.push_back(std::clamp(alpha, 0.0f, 1.0f));
}

void Canvas::endLayer() {
  // An endLayer without a matching beginLayer is ignored.
  if (layerAlphas_.empty()) return;
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, layerAlphas_.back());
  layerAlphas_.pop_back();
}

void Canvas::roundedRectPath(const Rect& rect, float radius) {
  // The radius is limited to half the shorter side, so opposite corner arcs never overlap.
  float r = std::clamp(radius, 0.0f, std::min(rect.width(), rect.height()) / 2);
  if (r <= 0) {
    cairo_rectangle(cr_, rect.x(), rect.y(), std::max(rect.width(), 0.0f), std::max(rect.height(), 0.0f));
    return;
  }
  // A new sub-path stops the first arc from being joined to any earlier current point by a line.
  cairo_new_sub_path(cr_);
  // The corners go clockwise in y-down space, starting at the top right.
  cairo_arc(cr_, rect.maxX() - r, rect.minY() + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, rect.maxX() - r, rect.maxY() - r, r, 0, M_PI / 2);
  cairo_arc(cr_, rect.minX() + r, rect.maxY() - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, rect.minX() + r, rect.minY() + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

void Canvas::setColor(const Color& color, float alpha) {
  // The extra alpha multiplies the colour's own alpha, and the product is clamped to 0..1.
  cairo_set_source_rgba(cr_, color.r, color.g, color.b, std::clamp(color.a * alpha, 0.0f, 1.0f));
}

}  // namespace gfx
