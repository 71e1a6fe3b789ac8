#pragma once

#include <cstdint>
#include <string>

#include "gfx/Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// A block of Cairo ARGB32 premultiplied pixels that a Canvas paints into. The host hands
// data() to its window as is; tests read pixels back with pixelAt().
class Surface {
public:
  Surface(int pixelWidth, int pixelHeight);  // cleared to transparent; sizes below 1 become 1
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int pixelWidth() const;
  int pixelHeight() const;
  uint8_t* data();  // rows of stride() bytes; call after painting (the canvas flushes)
  const uint8_t* data() const;
  int stride() const;
  uint32_t pixelAt(int x, int y) const;  // 0 outside the surface
  bool writePng(const std::string& path) const;
  ImagePtr snapshot(float scale) const;

  cairo_surface_t* cairoSurface() const { return surface_; }  // for gfx internals

private:
  cairo_surface_t* surface_;
};

}  // namespace gfx
