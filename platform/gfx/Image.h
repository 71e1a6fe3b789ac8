#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "gfx/Geometry.h"

namespace gfx {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

// An immutable picture, shared between threads by ImagePtr. Pixels are Cairo ARGB32:
// native-endian 32-bit words 0xAARRGGBB with premultiplied alpha, rows of pixelWidth words.
// Its size in points is its size in pixels divided by its scale.
class Image {
public:
  // Decoding refuses pictures above 40 megapixels or wider/taller than 16384 pixels, checked from
  // the header before any pixel memory is allocated (a 40 MP picture needs 160 MB).
  static constexpr int64_t kMaxDecodePixels = 40'000'000;
  static constexpr int kMaxDecodeSide = 16384;
  // Pictures longer than this on a side decode downscaled to fit it, aspect kept, before their
  // pixels reach anyone: a JPEG by the decoder's own scaling, a PNG by one scale after decoding.
  // The bytes of pictures being decoded at once stay within DecodeBudget::shared().
  static constexpr int kMaxDecodedSide = 2048;
  // Files read by decodeFile/named larger than this are refused unread.
  static constexpr int64_t kMaxFileBytes = 64 * 1024 * 1024;

  // JPEG or PNG, recognised by content. Truncated, corrupt or oversized input gives nullptr and
  // a readable reason in *error; never crashes. Safe on any thread.
  static ImagePtr decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static ImagePtr decodeFile(const std::string& path, std::string* error = nullptr);

  // A picture of the resource directory: "x.png" (or "x") prefers "x@2x.png" when the screen
  // scale is 2 and then has scale 2. Names without extension try ".png" then ".jpg". Pictures
  // still in use elsewhere are shared rather than decoded again. nullptr when missing. A PNG is
  // read up to its header here and decoded when its pixels are first used (a placeholder that
  // is replaced before it is drawn never is); a body that then fails to decode reads as
  // transparent.
  static ImagePtr named(const std::string& name);
  static void setResourceDirectory(std::string dir);
  static std::string resourceDirectory();
  static void setScreenScale(float scale);
  static float screenScale();

  // nullptr when the sizes disagree or break the decode limits.
  static ImagePtr fromPixels(int pixelWidth, int pixelHeight, float scale, std::vector<uint32_t> argb32Premultiplied);

  Size size() const { return {pixelWidth_ / scale_, pixelHeight_ / scale_}; }
  float scale() const { return scale_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  const uint32_t* pixels() const { return loadedPixels().get(); }
  int stride() const { return pixelWidth_ * 4; }  // bytes per row
  uint32_t pixelAt(int x, int y) const { return pixels()[static_cast<size_t>(y) * pixelWidth_ + x]; }
  std::string name() const { return name_; }

  // JPEG has no alpha: transparent areas come out black. Empty vector on failure.
  std::vector<uint8_t> encodeJpeg(float quality) const;  // quality 0..1
  std::vector<uint8_t> encodePng() const;

  // Scaled copies, made once when a picture arrives so painting can draw it 1:1.
  // resized stretches to exactly that many pixels; resizedToFill covers `points` at `scale`
  // keeping the aspect ratio and crops the overflow equally on both sides.
  ImagePtr resized(int pixelWidth, int pixelHeight, float scale) const;
  ImagePtr resizedToFill(Size points, float scale) const;

  // Use the static factories; public only for std::make_shared.
  struct PrivateTag {};
  Image(PrivateTag, int pixelWidth, int pixelHeight, float scale, std::vector<uint32_t> pixels, std::string name);
  Image(PrivateTag, int pixelWidth, int pixelHeight, float scale, std::shared_ptr<const uint32_t[]> pixels,
        std::string name);
  struct FromFile {
    std::string path;
  };
  Image(PrivateTag, int pixelWidth, int pixelHeight, float scale, FromFile file, std::string name);

private:
  const std::shared_ptr<const uint32_t[]>& loadedPixels() const;
  static ImagePtr decodeAs(std::span<const uint8_t> bytes, float scale, std::string name, std::string* error);
  static ImagePtr decodeFileAs(const std::string& path, float scale, std::string name, std::string* error);

  int pixelWidth_;
  int pixelHeight_;
  float scale_;
  // Never written after construction (or, for a picture read from sourcePath_, after its first
  // use, once), so copies of an Image may share it. Decoded pictures get a buffer the decoder
  // fills without zeroing it first; fromPixels keeps the caller's vector.
  mutable std::shared_ptr<const uint32_t[]> pixels_;
  std::string name_;
  std::string sourcePath_;
  mutable std::once_flag decoded_;
};

}  // namespace gfx
