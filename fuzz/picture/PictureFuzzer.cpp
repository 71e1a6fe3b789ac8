// Feeds bytes as a picture (JPEG or PNG, told apart by content) to the decoder; a decoded
// picture keeps within the size limits and can be scaled and encoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gfx/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::ImagePtr image = gfx::Image::decode(std::span<const uint8_t>(data, size));
  if (!image) return 0;
  if (image->pixelWidth() > gfx::Image::kMaxDecodedSide || image->pixelHeight() > gfx::Image::kMaxDecodedSide) {
    std::abort();
  }
  uint32_t sum = 0;
  for (int y = 0; y < image->pixelHeight(); y += 7) sum += image->pixelAt(image->pixelWidth() - 1, y);
  if (image->pixelWidth() * image->pixelHeight() <= 256 * 256) {
    (void)image->resizedToFill({16, 9}, 2);
    gfx::ImagePtr back = gfx::Image::decode(image->encodePng());
    if (!back || back->pixelWidth() != image->pixelWidth() || back->pixelHeight() != image->pixelHeight()) std::abort();
  }
  return static_cast<int>(sum & 0);
}
