// Canvas: pictures and text.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "gfx/Canvas.h"
#include "gfx/TextLayout.h"

namespace gfx {

namespace {

// A value counts as whole when it is within 1e-3 of the nearest integer.
bool isWhole(double v) { return std::fabs(v - std::round(v)) < 1e-3; }

// True when user space maps the image's pixels one to one onto whole device pixels.
bool isPixelExact(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // Checked on the image-space matrix, where xx == 1 means one image pixel per device pixel.
  return m.xy == 0 && m.yx == 0 && std::fabs(m.xx - 1) < 1e-3 && std::fabs(m.yy - 1) < 1e-3 && isWhole(m.x0) &&
         isWhole(m.y0);
}

}  // namespace

void Canvas::drawImage(const Image& image, const Rect& dest, float alpha) {
  // !(alpha > 0) also rejects a NaN alpha.
  if (dest.isEmpty() || !std::isfinite(dest.x()) || !std::isfinite(dest.y()) || !(alpha > 0)) return;
  // Cairo only reads from this surface; it wraps the image's pixels without copying them.
  cairo_surface_t* source = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels())), CAIRO_FORMAT_ARGB32,
      image.pixelWidth(), image.pixelHeight(), image.stride());
  cairo_save(cr_);
  cairo_translate(cr_, dest.x(), dest.y());
  // This maps the image's pixel grid onto dest. For example, a 200-pixel-wide image in a 100-point
  // dest at content scale 2 gives xx = 2 * 0.5 = 1.
  cairo_scale(cr_, dest.width() / image.pixelWidth(), dest.height() / image.pixelHeight());
  cairo_set_source_surface(cr_, source, 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(cr_);
  if (isPixelExact(cr_)) {
    // Nearest sampling at 1:1 copies every pixel unchanged.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  } else {
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    // PAD repeats the edge pixels, so bilinear samples at the border don't blend with
    // transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);  // no faded edges when filtering
  }
  cairo_rectangle(cr_, 0, 0, image.pixelWidth(), image.pixelHeight());
  // Clipping to the image's own rectangle stops PAD from painting beyond dest.
  cairo_clip(cr_);
  cairo_paint_with_alpha(cr_, std::min(alpha, 1.0f));
  cairo_restore(cr_);
  // The wrapper is destroyed only after restore, once the context no longer uses it as the source.
  cairo_surface_destroy(source);
}

void Canvas::drawText(std::string_view text, const Rect& box, const TextStyle& style, float alpha) {
  // A box height of zero or less is accepted; it removes the height limit on the clip.
  if (text.empty() || !(box.width() > 0) || !std::isfinite(box.x()) || !std::isfinite(box.y()) || !(alpha > 0)) return;
  TextLayoutRequest request{text, style.font, box.width(), box.height(), style.numberOfLines, style.lineBreak,
                            style.align};
  usePreparedFonts();
  TextLayoutResult laid = layOutText(request);
  if (laid.lines == 0) return;
  float dx = 0;
  // A negative Pango width means the layout is unwrapped. For example, box width 100 and text
  // width 60 give dx 20 when centred and 40 when right-aligned.
  if (pango_layout_get_width(laid.layout) < 0 && laid.size.width < box.width()) {
    // Unwrapped (clipped) lines are aligned here; wrapped ones are aligned by Pango.
    float room = box.width() - laid.size.width;
    dx = style.align == TextAlign::Center ? room / 2 : style.align == TextAlign::Right ? room : 0;
  }
  // Vertical centring applies only when the box has a positive height.
  float dy = style.verticalAlign == VerticalAlign::Center && box.height() > 0 ? (box.height() - laid.size.height) / 2 : 0;
  cairo_save(cr_);
  // The box clips overflowing lines; lines below the last kept one (Clip mode) are cut too.
  float visibleHeight = box.height() > 0 ? std::min(box.height(), dy + laid.size.height) : dy + laid.size.height;
  cairo_rectangle(cr_, box.x(), box.y(), box.width(), std::max(visibleHeight, 0.0f));
  cairo_clip(cr_);
  auto show = [&](float x, float y, const Color& color, float a) {
    cairo_move_to(cr_, box.x() + dx + x, box.y() + dy + y);
    setColor(color, a);
    pango_cairo_show_layout(cr_, laid.layout);
  };
  if (style.shadow && !style.shadow->color.isClear()) {
    const TextShadow& shadow = *style.shadow;
    float sx = shadow.offset.width, sy = shadow.offset.height;
    if (shadow.blur <= 0) {
      show(sx, sy, shadow.color, alpha);
    } else {
      // Five spread copies added up approximate a small blur.
      float d = shadow.blur / 2;
      cairo_push_group(cr_);
      // ADD sums the five copies, each at alpha/5, so where all five overlap the shadow reaches
      // the full alpha.
      cairo_set_operator(cr_, CAIRO_OPERATOR_ADD);
      for (auto [ox, oy] : {std::pair{0.0f, 0.0f}, {-d, -d}, {d, -d}, {-d, d}, {d, d}}) {
        show(sx + ox, sy + oy, shadow.color, alpha / 5);
      }
      cairo_pop_group_to_source(cr_);
      // The summed group is composited onto the target once.
      cairo_paint(cr_);
    }
  }
  // The text itself is drawn last, over its shadow.
  show(0, 0, style.color, alpha);
  cairo_restore(cr_);
}

void Canvas::drawTextLine(std::string_view text, Point baseline, const Font& font, const Color& color) {
  if (text.empty() || color.isClear() || !std::isfinite(baseline.x) || !std::isfinite(baseline.y)) return;
  usePreparedFonts();
  TextLayoutResult laid = layOutText({text, font, 0, 0, 1, LineBreak::Clip, TextAlign::Left});
  // Pango reports the baseline in Pango units from the layout's top. Moving up by it puts the
  // baseline at `baseline`.
  float ascent = static_cast<float>(pango_layout_get_baseline(laid.layout)) / PANGO_SCALE;
  cairo_move_to(cr_, baseline.x, baseline.y - ascent);
  setColor(color);
  pango_cairo_show_layout(cr_, laid.layout);
}

}  // namespace gfx
