/*
 * Owns one Cairo ARGB32 image surface for the object's lifetime and exposes its pixels. data()
 * flushes the surface before it returns the buffer, so that Cairo's pending drawing is in memory.
 * pixelAt and snapshot read through data() and index rows by stride(), which may be larger than
 * width × 4.
 */
#include "gfx/Surface.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace gfx {

Surface::Surface(int pixelWidth, int pixelHeight)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(pixelWidth, 1), std::max(pixelHeight, 1))) {}

Surface::~Surface() { cairo_surface_destroy(surface_); }

int Surface::pixelWidth() const { return cairo_image_surface_get_width(surface_); }

int Surface::pixelHeight() const { return cairo_image_surface_get_height(surface_); }

uint8_t* Surface::data() {
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

const uint8_t* Surface::data() const {
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

int Surface::stride() const { return cairo_image_surface_get_stride(surface_); }

uint32_t Surface::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return 0;
  uint32_t pixel;
  std::memcpy(&pixel, data() + static_cast<size_t>(y) * stride() + static_cast<size_t>(x) * 4, sizeof pixel);
  return pixel;
}

// Any Cairo status other than success, such as an unwritable path, gives false.
bool Surface::writePng(const std::string& path) const {
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

ImagePtr Surface::snapshot(float scale) const {
  int width = pixelWidth(), height = pixelHeight();
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  const uint8_t* bytes = data();
  // The copy goes row by row because Cairo rows may be padded out to the stride, while fromPixels
  // takes tightly packed rows of width pixels.
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixels.data() + static_cast<size_t>(y) * width, bytes + static_cast<size_t>(y) * stride(),
                static_cast<size_t>(width) * 4);
  }
  return Image::fromPixels(width, height, scale, std::move(pixels));
}

}  // namespace gfx
