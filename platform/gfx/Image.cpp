/*
 * Makes Images by decoding JPEG or PNG bytes or files, by wrapping caller pixels, or by scaling
 * and cropping another Image. Pixel buffers are held by shared_ptr, so same-size copies share one
 * buffer. An Image built from a FromFile path holds no pixels until loadedPixels first runs;
 * pixels(), encoding and resizing go through it, so the file is decoded once, on first use.
 */
#include "gfx/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "gfx/ImageCodec.h"

namespace gfx {

namespace {

bool startsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

// Delegates with an empty pointer, then points pixels_ into a shared owner of the moved vector.
Image::Image(PrivateTag tag, int pixelWidth, int pixelHeight, float scale, std::vector<uint32_t> pixels, std::string name)
    : Image(tag, pixelWidth, pixelHeight, scale, std::shared_ptr<const uint32_t[]>(), std::move(name)) {
  // The vector moves into the owner; its buffer, and so the aliased pointer, stays put.
  auto owner = std::make_shared<const std::vector<uint32_t>>(std::move(pixels));
  pixels_ = std::shared_ptr<const uint32_t[]>(owner, owner->data());
}

Image::Image(PrivateTag, int pixelWidth, int pixelHeight, float scale, std::shared_ptr<const uint32_t[]> pixels,
             std::string name)
    : pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), scale_(scale), pixels_(std::move(pixels)), name_(std::move(name)) {}

Image::Image(PrivateTag, int pixelWidth, int pixelHeight, float scale, FromFile file, std::string name)
    : pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), scale_(scale), name_(std::move(name)),
      sourcePath_(std::move(file.path)) {}

const std::shared_ptr<const uint32_t[]>& Image::loadedPixels() const {
  // Only pictures with a source path load lazily; the rest had their buffer from construction.
  if (sourcePath_.empty()) return pixels_;
  // call_once runs the decode on the first caller; concurrent callers wait for it, and pixels_ is
  // not reassigned afterwards.
  std::call_once(decoded_, [this] {
    ImagePtr file = decodeFileAs(sourcePath_, scale_, std::string(), nullptr);
    // A decode that fails or yields another size than the header gave, e.g. 50x25 for a promised
    // 100x50, falls to the buffer zeroed by the () initialiser: 5000 words of fully transparent
    // pixels.
    if (file && file->pixelWidth_ == pixelWidth_ && file->pixelHeight_ == pixelHeight_) {
      pixels_ = file->pixels_;
    } else {
      // The header promised this size: keep it, with nothing to show.
      std::shared_ptr<uint32_t[]> clear(new uint32_t[static_cast<size_t>(pixelWidth_) * pixelHeight_]());
      pixels_ = std::move(clear);
    }
  });
  return pixels_;
}

ImagePtr Image::decode(std::span<const uint8_t> bytes, std::string* error) {
  return decodeAs(bytes, 1.0f, std::string(), error);
}

ImagePtr Image::decodeFile(const std::string& path, std::string* error) {
  return decodeFileAs(path, 1.0f, std::string(), error);
}

ImagePtr Image::decodeAs(std::span<const uint8_t> bytes, float scale, std::string name, std::string* error) {
  std::optional<codec::Pixels> pixels;
  // The format comes from the leading signature bytes, not the file name.
  if (startsWith(bytes, {0xFF, 0xD8, 0xFF})) {
    pixels = codec::decodeJpeg(bytes, error);
  } else if (startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
    pixels = codec::decodePng(bytes, error);
  } else {
    setError(error, "not a JPEG or PNG image");
  }
  // The reason is already in *error, from the codec or from the branch above.
  if (!pixels) return nullptr;
  return std::make_shared<const Image>(PrivateTag{}, pixels->width, pixels->height, scale, std::move(pixels->data),
                                       std::move(name));
}

ImagePtr Image::decodeFileAs(const std::string& path, float scale, std::string name, std::string* error) {
  // Opened at the end so tellg gives the file length, which is checked before any buffer is
  // allocated; tellg reports -1 on failure.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    setError(error, "cannot open " + path);
    return nullptr;
  }
  std::streamoff length = in.tellg();
  if (length < 0 || length > kMaxFileBytes) {
    setError(error, "image file too large or unreadable: " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
    setError(error, "cannot read " + path);
    return nullptr;
  }
  return decodeAs(bytes, scale, std::move(name), error);
}

ImagePtr Image::fromPixels(int pixelWidth, int pixelHeight, float scale, std::vector<uint32_t> argb32Premultiplied) {
  // !(scale > 0) also rejects NaN; the vector must hold exactly width * height words, e.g. 6 for
  // 3x2.
  if (!(scale > 0) || !codec::sizeAllowed(pixelWidth, pixelHeight, nullptr) ||
      argb32Premultiplied.size() != static_cast<size_t>(pixelWidth) * pixelHeight) {
    return nullptr;
  }
  return std::make_shared<const Image>(PrivateTag{}, pixelWidth, pixelHeight, scale, std::move(argb32Premultiplied),
                                       std::string());
}

std::vector<uint8_t> Image::encodeJpeg(float quality) const {
  // Maps 0..1 to the codec's 0..100, e.g. 0.856 to 86.
  int q = static_cast<int>(std::lround(std::clamp(quality, 0.0f, 1.0f) * 100));
  return codec::encodeJpeg(pixels(), pixelWidth_, pixelHeight_, q);
}

std::vector<uint8_t> Image::encodePng() const { return codec::encodePng(pixels(), pixelWidth_, pixelHeight_); }

ImagePtr Image::resized(int pixelWidth, int pixelHeight, float scale) const {
  if (!(scale > 0)) return nullptr;
  // loadedPixels also forces a lazy picture to decode before its buffer is shared.
  if (pixelWidth == pixelWidth_ && pixelHeight == pixelHeight_) {
    // Pixels never change, so the copy shares them.
    return std::make_shared<const Image>(PrivateTag{}, pixelWidth, pixelHeight, scale, loadedPixels(), std::string());
  }
  if (!codec::sizeAllowed(pixelWidth, pixelHeight, nullptr)) return nullptr;
  std::vector<uint32_t> out(static_cast<size_t>(pixelWidth) * pixelHeight);
  codec::resample(pixels(), pixelWidth_, pixelHeight_, out.data(), pixelWidth, pixelHeight);
  return fromPixels(pixelWidth, pixelHeight, scale, std::move(out));
}

ImagePtr Image::resizedToFill(Size points, float scale) const {
  int targetWidth = static_cast<int>(std::lround(points.width * scale));
  int targetHeight = static_cast<int>(std::lround(points.height * scale));
  if (targetWidth <= 0 || targetHeight <= 0) return nullptr;
  // The larger ratio makes both sides cover the target. E.g. a 400x300 picture filling 100x100
  // points at scale 2: target 200x200, factor 0.667, full 267x200, then cropped from left 33, top
  // 0.
  double factor = std::max(static_cast<double>(targetWidth) / pixelWidth_, static_cast<double>(targetHeight) / pixelHeight_);
  int fullWidth = std::max(targetWidth, static_cast<int>(std::lround(pixelWidth_ * factor)));
  int fullHeight = std::max(targetHeight, static_cast<int>(std::lround(pixelHeight_ * factor)));
  ImagePtr full = resized(fullWidth, fullHeight, scale);
  // Nothing to crop when the scaled picture already has the target size; a failed resize passes
  // nullptr on.
  if (!full || (fullWidth == targetWidth && fullHeight == targetHeight)) return full;
  std::vector<uint32_t> cropped(static_cast<size_t>(targetWidth) * targetHeight);
  int left = (fullWidth - targetWidth) / 2;
  int top = (fullHeight - targetHeight) / 2;
  for (int y = 0; y < targetHeight; ++y) {
    // Each target row starts top rows down and left pixels in within the wider scaled rows.
    const uint32_t* row = full->pixels() + static_cast<size_t>(y + top) * fullWidth + left;
    std::memcpy(cropped.data() + static_cast<size_t>(y) * targetWidth, row, targetWidth * sizeof(uint32_t));
  }
  return fromPixels(targetWidth, targetHeight, scale, std::move(cropped));
}

}  // namespace gfx
