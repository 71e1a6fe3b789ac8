#include "gfx/ImageCodec.h"

#include <fmt/format.h>
#include <cairo.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>

#include "gfx/DecodeBudget.h"
#include "gfx/Image.h"

namespace gfx::codec {

// Cairo's ARGB32 word in memory is B,G,R,A on little-endian machines, which is what
// TJPF_BGRA and PNG_FORMAT_BGRA produce and consume.
static_assert(std::endian::native == std::endian::little, "pixel layout assumes little-endian");

namespace {

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

// One decompressor per thread, made on first use: creating one per picture is a measurable part
// of a small decode. A header read that fails leaves the handle mid-parse (the next header would
// be read from that stale state), so any failure discards it and the next call makes a new one.
TjHandle& threadDecompressor() {
  thread_local TjHandle handle;
  if (!handle) handle.reset(tjInitDecompress());
  return handle;
}

std::shared_ptr<uint32_t[]> uninitialisedPixels(int width, int height) {
  return std::make_shared_for_overwrite<uint32_t[]>(static_cast<size_t>(width) * height);
}

size_t bytesOf(int width, int height) { return static_cast<size_t>(width) * height * sizeof(uint32_t); }

// The largest of TurboJPEG's scaling factors, at most 1, that brings the longest side within
// the limit; 1/8 always does within Image's side limit.
tjscalingfactor jpegScale(int width, int height) {
  int longest = std::max(width, height);
  tjscalingfactor best{1, 1};
  if (longest <= Image::kMaxDecodedSide) return best;
  int count = 0;
  tjscalingfactor* factors = tjGetScalingFactors(&count);
  int bestSide = 0;
  for (int i = 0; factors && i < count; ++i) {
    tjscalingfactor f = factors[i];
    if (f.num > f.denom) continue;
    int side = TJSCALED(longest, f);
    if (side <= Image::kMaxDecodedSide && side > bestSide) {
      best = f;
      bestSide = side;
    }
  }
  return best;
}

}  // namespace

std::pair<int, int> pngDecodedSize(int width, int height) {
  int longest = std::max(width, height);
  if (longest <= Image::kMaxDecodedSide) return {width, height};
  double factor = static_cast<double>(Image::kMaxDecodedSide) / longest;
  auto fit = [&](int side) { return side == longest ? Image::kMaxDecodedSide : std::max(1, static_cast<int>(std::lround(side * factor))); };
  return {fit(width), fit(height)};
}

std::pair<int, int> jpegDecodedSize(int width, int height) {
  tjscalingfactor f = jpegScale(width, height);
  return {TJSCALED(width, f), TJSCALED(height, f)};
}

void resample(const uint32_t* source, int width, int height, uint32_t* target, int targetWidth, int targetHeight) {
  // Cairo only reads the source surface; the const_cast never leads to a write.
  cairo_surface_t* from = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(source)), CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_surface_t* to = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target),
                                                            CAIRO_FORMAT_ARGB32, targetWidth, targetHeight, targetWidth * 4);
  cairo_t* cr = cairo_create(to);
  cairo_scale(cr, static_cast<double>(targetWidth) / width, static_cast<double>(targetHeight) / height);
  cairo_set_source_surface(cr, from, 0, 0);
  // GOOD does proper downscaling (box filtering) in Cairo 1.16; PAD keeps edges from fading.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(to);
  cairo_surface_destroy(to);
  cairo_surface_destroy(from);
}

bool sizeAllowed(int64_t width, int64_t height, std::string* error) {
  if (width <= 0 || height <= 0) {
    setError(error, "image has no pixels");
    return false;
  }
  if (width > Image::kMaxDecodeSide || height > Image::kMaxDecodeSide ||
      width * height > Image::kMaxDecodePixels) {
    setError(error, fmt::format("image too large ({}x{} pixels)", width, height));
    return false;
  }
  return true;
}

std::optional<Pixels> decodeJpeg(std::span<const uint8_t> bytes, std::string* error) {
  TjHandle& handle = threadDecompressor();
  tjhandle tj = handle.get();
  if (!tj) {
    setError(error, "JPEG decoder unavailable");
    return std::nullopt;
  }
  auto* data = const_cast<unsigned char*>(bytes.data());
  auto size = static_cast<unsigned long>(bytes.size());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj, data, size, &width, &height, &subsampling, &colorspace) != 0) {
    setError(error, fmt::format("bad JPEG header: {}", tjGetErrorStr2(tj)));
    handle.reset();
    return std::nullopt;
  }
  if (!sizeAllowed(width, height, error)) return std::nullopt;
  auto [outWidth, outHeight] = jpegDecodedSize(width, height);
  DecodeBudget::Reservation room = DecodeBudget::shared().reserve(bytesOf(outWidth, outHeight));
  Pixels out{outWidth, outHeight, uninitialisedPixels(outWidth, outHeight)};
  // TJFLAG_LIMITSCANS refuses progressive files with absurd scan counts (CPU bombs). Asked for
  // a scaled size, the decoder picks the scaling factor that gives it.
  int rc = tjDecompress2(tj, data, size, reinterpret_cast<unsigned char*>(out.data.get()), outWidth,
                         outWidth * 4, outHeight, TJPF_BGRA, TJFLAG_LIMITSCANS);
  if (rc != 0) {
    std::string reason = tjGetErrorStr2(tj);
    // Benign warnings (e.g. stray bytes between markers) still give a whole picture; a
    // file that ends early does not: its missing rows would be grey.
    bool warning = tjGetErrorCode(tj) == TJERR_WARNING;
    handle.reset();
    if (!warning || reason.find("Premature end") != std::string::npos) {
      setError(error, fmt::format("corrupt JPEG: {}", reason));
      return std::nullopt;
    }
  }
  return out;
}

std::optional<Pixels> decodePng(std::span<const uint8_t> bytes, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    setError(error, fmt::format("bad PNG header: {}", image.message));
    png_image_free(&image);
    return std::nullopt;
  }
  if (!sizeAllowed(image.width, image.height, error)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_BGRA;
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  auto [outWidth, outHeight] = pngDecodedSize(width, height);
  bool scaled = outWidth != width || outHeight != height;
  DecodeBudget::Reservation room =
      DecodeBudget::shared().reserve(bytesOf(width, height) + (scaled ? bytesOf(outWidth, outHeight) : 0));
  Pixels out{width, height, uninitialisedPixels(width, height)};
  // finish_read frees the image's internal state on success and failure alike.
  if (!png_image_finish_read(&image, nullptr, out.data.get(), static_cast<png_int_32>(image.width * 4), nullptr)) {
    setError(error, fmt::format("corrupt PNG: {}", image.message));
    return std::nullopt;
  }
  premultiplyInPlace(out.data.get(), static_cast<size_t>(width) * height);
  if (!scaled) return out;
  Pixels fitted{outWidth, outHeight, uninitialisedPixels(outWidth, outHeight)};
  resample(out.data.get(), width, height, fitted.data.get(), outWidth, outHeight);
  return fitted;
}

void premultiplyInPlace(uint32_t* pixels, size_t count) {
  for (uint32_t& p : std::span(pixels, count)) {
    uint32_t a = p >> 24;
    if (a == 255) continue;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    p = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
  }
}

std::vector<uint32_t> unpremultiplied(const uint32_t* pixels, size_t count) {
  std::vector<uint32_t> out(pixels, pixels + count);
  for (uint32_t& p : out) {
    uint32_t a = p >> 24;
    if (a == 255) continue;
    if (a == 0) {
      p = 0;
      continue;
    }
    auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    p = (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
  }
  return out;
}

namespace {

// Straight-alpha pixels for an encoder: the pixels themselves when all are opaque (premultiplied
// and straight then agree; downloaded photos always are), else an unpremultiplied copy.
const uint32_t* straightPixels(const uint32_t* pixels, size_t count, std::vector<uint32_t>& copy) {
  if (std::all_of(pixels, pixels + count, [](uint32_t p) { return (p >> 24) == 0xFF; })) return pixels;
  copy = unpremultiplied(pixels, count);
  return copy.data();
}

}  // namespace

std::vector<uint8_t> encodeJpeg(const uint32_t* pixels, int width, int height, int quality) {
  TjHandle tj(tjInitCompress());
  if (!tj) return {};
  std::vector<uint32_t> copy;
  const uint32_t* straight = straightPixels(pixels, static_cast<size_t>(width) * height, copy);
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  int rc = tjCompress2(tj.get(), reinterpret_cast<const unsigned char*>(straight), width, width * 4, height,
                       TJPF_BGRA, &jpeg, &jpegSize, TJSAMP_420, std::clamp(quality, 1, 100), 0);
  std::vector<uint8_t> out;
  if (rc == 0) out.assign(jpeg, jpeg + jpegSize);
  tjFree(jpeg);
  return out;
}

std::vector<uint8_t> encodePng(const uint32_t* pixels, int width, int height) {
  std::vector<uint32_t> copy;
  const uint32_t* straight = straightPixels(pixels, static_cast<size_t>(width) * height, copy);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, straight, width * 4, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, straight, width * 4, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace gfx::codec
