#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace gfx::codec {

// Decoded ARGB32 premultiplied pixels. Internal to gfx (Image wraps it). The buffer is
// allocated uninitialised: the decoder writes every pixel, so zero-filling it first is waste.
struct Pixels {
  int width = 0;
  int height = 0;
  std::shared_ptr<uint32_t[]> data;
};

// Checks a header's claimed size against Image's limits; fills *error when refused.
bool sizeAllowed(int64_t width, int64_t height, std::string* error);

// The size a picture of `width` x `height` pixels decodes to (Image::kMaxDecodedSide): a PNG is
// scaled to exactly that on its longest side, aspect kept; a JPEG takes the largest of
// TurboJPEG's scaling factors that fits.
std::pair<int, int> pngDecodedSize(int width, int height);
std::pair<int, int> jpegDecodedSize(int width, int height);

// Decoding reserves its buffers' bytes in DecodeBudget::shared() first, waiting for room.
std::optional<Pixels> decodeJpeg(std::span<const uint8_t> bytes, std::string* error);
std::optional<Pixels> decodePng(std::span<const uint8_t> bytes, std::string* error);

// Scales `source` onto `target` (ARGB32, rows of their width), box-filtered when shrinking.
void resample(const uint32_t* source, int width, int height, uint32_t* target, int targetWidth, int targetHeight);

// Straight-alpha BGRA rows (what both encoders consume) from premultiplied ARGB32.
std::vector<uint32_t> unpremultiplied(const uint32_t* pixels, size_t count);
void premultiplyInPlace(uint32_t* pixels, size_t count);

std::vector<uint8_t> encodeJpeg(const uint32_t* pixels, int width, int height, int quality);
std::vector<uint8_t> encodePng(const uint32_t* pixels, int width, int height);

}  // namespace gfx::codec
