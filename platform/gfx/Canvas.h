#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"

typedef struct _cairo cairo_t;

namespace gfx {

// Painting in points onto a Surface; the toolkit's only way to draw. Every state change
// (transform, clip) is undone by the matching restore().
class Canvas {
public:
  Canvas(Surface& target, float scale);  // coordinates in points; `scale` pixels per point
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  float contentScale() const { return scale_; }

  void save();
  void restore();
  void translate(float dx, float dy);
  void scale(float sx, float sy);
  void rotate(float radians);

  void clip(const Rect& rect);
  void clipRounded(const Rect& rect, float radius);
  Rect clipBounds() const;  // current clip in current coordinates
  bool isClippedOut(const Rect& rect) const { return !clipBounds().intersects(rect); }

  void clear(const Color& color);  // replaces every pixel inside the clip, alpha included
  void fillRect(const Rect& rect, const Color& color);
  void fillRoundedRect(const Rect& rect, float radius, const Color& color);
  void fillEllipse(const Rect& rect, const Color& color);
  // The border lies inside the rect, like a layer border.
  void strokeRoundedRect(const Rect& rect, float radius, float lineWidth, const Color& color);
  void drawLine(Point from, Point to, float lineWidth, const Color& color);
  void fillPolygon(const std::vector<Point>& points, const Color& color);
  // A soft shadow of a rounded shape moved by `offset`, its edge fading over `blur` points.
  // `coveredNext` is an area the caller paints opaque right afterwards (a view's background):
  // the whole device pixels inside it are left alone, since nothing of the shadow shows there.
  void drawShadow(const Rect& shape, float radius, const Color& color, Size offset, float blur,
                  const Rect& coveredNext = {});

  // An image drawn at 1:1 device pixels on whole-pixel positions is copied as is; any other
  // size is filtered bilinearly (cheap). Prescale pictures with Image::resized when they arrive.
  void drawImage(const Image& image, const Rect& dest, float alpha = 1.0f);
  // Text laid out in `box` (wrapped at its width, lines that fit its height), drawn with the
  // style's colour, alignment and shadow; the box clips it.
  void drawText(std::string_view text, const Rect& box, const TextStyle& style, float alpha = 1.0f);
  // One unwrapped line whose baseline starts at `baseline` (fontMetrics tells where that is).
  void drawTextLine(std::string_view text, Point baseline, const Font& font, const Color& color);

  // Everything painted until endLayer() is composited once with `alpha` (group opacity).
  void beginLayer(float alpha);
  void endLayer();

private:
  struct DeviceBox {
    double x0, y0, x1, y1;
  };
  // Device-pixel boxes covering `extent` minus the whole pixels inside `covered`; nothing when
  // that cannot be said exactly (a rotated or skewed transform, nothing covered).
  std::optional<std::vector<DeviceBox>> bandOutside(const Rect& extent, const Rect& covered) const;
  void paintShadow(const Rect& moved, float radius, const Color& color, float blur);
  void roundedRectPath(const Rect& rect, float radius);
  void setColor(const Color& color, float alpha = 1.0f);

  cairo_t* cr_;
  float scale_;
  std::vector<float> layerAlphas_;
};

}  // namespace gfx
