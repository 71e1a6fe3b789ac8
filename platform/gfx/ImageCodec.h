#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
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

std::optional<Pixels> decodeJpeg(std::span<const uint8_t> bytes, std::string* error);
std::optional<Pixels> decodePng(std::span<const uint8_t> bytes, std::string* error);

// Straight-alpha BGRA rows (what both encoders consume) from premultiplied ARGB32.
std::vector<uint32_t> unpremultiplied(const uint32_t* pixels, size_t count);
void premultiplyInPlace(uint32_t* pixels, size_t count);

std::vector<uint8_t> encodeJpeg(const uint32_t* pixels, int width, int height, int quality);
std::vector<uint8_t> encodePng(const uint32_t* pixels, int width, int height);

}  // namespace gfx::codec
