/*
 * Tests image encoding, decoding, resizing and named resource lookup. Helpers build small
 * red-and-blue pictures and forge PNG and JPEG headers that claim other sizes, to drive the
 * decoder's size caps. Truncated, random and forged inputs must be refused with an error text and
 * must not disturb later decodes. A fixture writes resource files into a per-process temporary
 * directory and registers it, then resets the screen scale and directory afterwards so later tests
 * see the defaults.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "gfx/Image.h"

using namespace gfx;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// Left half red, right half blue, fully opaque.
ImagePtr halves(int width, int height, float scale = 1) {
  std::vector<uint32_t> px(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[static_cast<size_t>(y) * width + x] = x < width / 2 ? kRed : kBlue;
  return Image::fromPixels(width, height, scale, std::move(px));
}

int channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Computes a bitwise CRC-32 without a table, the checksum PNG stores after each chunk; the forged
// header needs it, or the decoder would reject the chunk before checking its size.
uint32_t crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Writes the most significant byte first, as PNG header fields require.
void putBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A valid PNG whose header claims width x height (with a correct checksum).
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = halves(4, 4)->encodePng();
  // Signature (8), IHDR length (4), "IHDR" (4), width at 16, height at 20, CRC at 29.
  putBigEndian32(png, 16, width);
  putBigEndian32(png, 20, height);
  // Seventeen bytes are covered: the four-byte chunk type at offset 12 plus the 13 header data
  // bytes, and the checksum then follows at 8+4+4+13=29.
  putBigEndian32(png, 29, crc32(png.data() + 12, 17));
  return png;
}

// A valid JPEG whose frame header claims width x height.
std::vector<uint8_t> jpegClaiming(uint16_t width, uint16_t height) {
  std::vector<uint8_t> jpeg = halves(16, 16)->encodeJpeg(0.8f);
  // The bound keeps every write up to i+8 inside the buffer, and the search starts after the
  // two-byte start marker.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      // After a baseline or progressive frame marker come a two-byte length and a one-byte
      // precision, so the height sits at i+5 and the width at i+7, both big-endian.
      jpeg[i + 5] = height >> 8, jpeg[i + 6] = height & 0xFF;
      jpeg[i + 7] = width >> 8, jpeg[i + 8] = width & 0xFF;
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

}  // namespace

TEST(Image, PngRoundTripKeepsPixelsAndAlpha) {
  std::vector<uint32_t> px = {kRed, kBlue, 0x80400000 /* half-transparent red, premultiplied */, 0};
  ImagePtr original = Image::fromPixels(2, 2, 2.0f, px);
  ASSERT_TRUE(original);
  // A scale of 2 turns 2x2 pixels into a size of 1x1 points.
  EXPECT_EQ(original->size(), (Size{1, 1}));
  std::vector<uint8_t> png = original->encodePng();
  std::string error;
  ImagePtr decoded = Image::decode(png, &error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->pixelWidth(), 2);
  EXPECT_EQ(decoded->scale(), 1.0f);
  // The stride is in bytes: two pixels of four bytes each give 8.
  EXPECT_EQ(decoded->stride(), 8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(decoded->pixels()[i], px[i]) << i;
}

TEST(Image, JpegRoundTripSizeAndQuality) {
  ImagePtr original = halves(64, 32);
  std::vector<uint8_t> low = original->encodeJpeg(0.1f);
  std::vector<uint8_t> high = original->encodeJpeg(1.0f);
  ASSERT_FALSE(low.empty());
  EXPECT_LT(low.size(), high.size());
  ImagePtr decoded = Image::decode(high);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixelWidth(), 64);
  EXPECT_EQ(decoded->pixelHeight(), 32);
  // These samples lie well away from the colour boundary at x=32, where JPEG blurs the two halves
  // together.
  uint32_t left = decoded->pixelAt(4, 16), right = decoded->pixelAt(60, 16);
  EXPECT_EQ(left >> 24, 0xFFu);
  EXPECT_GT(channel(left, 16), 240);
  EXPECT_LT(channel(left, 0), 20);
  EXPECT_GT(channel(right, 0), 240);
  EXPECT_LT(channel(right, 16), 20);
}

TEST(Image, TruncatedAndGarbageInputIsRefused) {
  std::vector<uint8_t> jpeg = halves(64, 64)->encodeJpeg(0.9f);
  std::vector<uint8_t> png = halves(64, 64)->encodePng();
  for (const auto* whole : {&jpeg, &png}) {
    // The cut lengths cover empty input, a partial signature, a bare signature, a partial header,
    // half the data and nearly all of it.
    for (size_t keep : {size_t{0}, size_t{3}, size_t{8}, size_t{30}, whole->size() / 2, whole->size() - 20}) {
      std::vector<uint8_t> cut(whole->begin(), whole->begin() + keep);
      std::string error;
      EXPECT_FALSE(Image::decode(cut, &error)) << keep << " of " << whole->size();
      EXPECT_FALSE(error.empty());
    }
  }
  // Random bodies behind each format's magic and on their own.
  std::mt19937 random(42);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bytes(random() % 2000);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::vector<uint8_t>& prefix = round % 3 == 0 ? jpeg : png;
    // Rounds give a JPEG prefix when round%3 is 0, a PNG prefix when it is 1, and no prefix when
    // it is 2; up to 40 real bytes go in front of the random ones.
    if (round % 3 != 2) std::copy_n(prefix.begin(), std::min<size_t>(bytes.size(), 40), bytes.begin());
    EXPECT_FALSE(Image::decode(bytes)) << round;  // must also not crash or leak (ASan build)
  }
  std::string error;
  EXPECT_FALSE(Image::decodeFile("/nonexistent/x.png", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// The decoder keeps per-thread state between calls: a refused picture must not spoil the next one.
TEST(Image, GoodJpegDecodesRightAfterRefusedOnes) {
  std::vector<uint8_t> jpeg = halves(32, 16)->encodeJpeg(0.9f);
  const std::vector<std::vector<uint8_t>> broken = {
      {jpeg.begin(), jpeg.begin() + 30}, {jpeg.begin(), jpeg.begin() + jpeg.size() / 2}, {0xFF, 0xD8, 0xFF, 0x10}};
  for (const auto& bad : broken) {
    ASSERT_FALSE(Image::decode(bad));
    auto good = Image::decode(jpeg);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->pixelWidth(), 32);
    EXPECT_EQ(good->pixelHeight(), 16);
  }
}

TEST(Image, OversizedHeadersAreRefusedBeforeAllocating) {
  struct Case { std::vector<uint8_t> bytes; const char* what; };
  const Case cases[] = {
      {pngClaiming(100000, 100000), "png 100000^2"},
      {pngClaiming(20000, 10), "png too wide"},
      {pngClaiming(7000, 7000), "png 49 MP"},
      {jpegClaiming(65000, 65000), "jpeg 65000^2"},
      {jpegClaiming(7000, 7000), "jpeg 49 MP"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Image::decode(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find("too large"), std::string::npos) << c.what << ": " << error;
  }
  // Within the cap, the same forgery is only refused as corrupt.
  std::string error;
  // The header claims 100x100 but the body holds only 4x4 pixels, so decoding fails for a reason
  // other than size.
  EXPECT_FALSE(Image::decode(pngClaiming(100, 100), &error));
  EXPECT_EQ(error.find("too large"), std::string::npos) << error;
  // The size cap applies to raw pixels too, and a pixel buffer whose length does not match width
  // times height is refused.
  EXPECT_FALSE(Image::fromPixels(20000, 1, 1, std::vector<uint32_t>(20000)));
  EXPECT_FALSE(Image::fromPixels(2, 2, 1, std::vector<uint32_t>(3)));
}

TEST(Image, ResizedCopies) {
  ImagePtr wide = halves(200, 100);
  // The arguments are taken as pixel dimensions, so 20x10 pixels at scale 2 give a size of 10x5
  // points.
  ImagePtr small = wide->resized(20, 10, 2.0f);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->size(), (Size{10, 5}));
  EXPECT_EQ(small->pixelAt(2, 5), kRed);
  EXPECT_EQ(small->pixelAt(17, 5), kBlue);

  // Fill a square: the middle of the wide picture stays, the outer quarters are cropped.
  ImagePtr square = wide->resizedToFill({25, 25}, 2.0f);
  ASSERT_TRUE(square);
  EXPECT_EQ(square->pixelWidth(), 50);
  EXPECT_EQ(square->pixelHeight(), 50);
  EXPECT_EQ(square->pixelAt(5, 25), kRed);
  EXPECT_EQ(square->pixelAt(45, 25), kBlue);
  // A zero-width target gives no image.
  EXPECT_FALSE(wide->resizedToFill({0, 10}, 1.0f));
}

class NamedImage : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps parallel test processes from sharing files.
    dir_ = fs::temp_directory_path() / ("taluno-gfx-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    write("icon.png", halves(2, 2)->encodePng());
    write("icon@2x.png", halves(4, 4)->encodePng());
    write("only1x.png", halves(6, 6)->encodePng());
    write("photo.jpg", halves(8, 8)->encodeJpeg(0.9f));
    write("broken.png", {0x89, 'P', 'N', 'G'});
    Image::setResourceDirectory(dir_.string());
  }
  void TearDown() override {
    Image::setScreenScale(1);
    Image::setResourceDirectory("");
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  fs::path dir_;
};

TEST_F(NamedImage, PrefersRetinaFileOnScaleTwo) {
  struct Case { float screen; const char* name; int pixels; float scale; };
  const Case cases[] = {
      {2, "icon.png", 4, 2}, {2, "icon", 4, 2}, {1, "icon.png", 2, 1}, {1, "icon", 2, 1},
      {2, "only1x.png", 6, 1}, {2, "photo", 8, 1}, {2, "photo.jpg", 8, 1}, {1, "icon@2x.png", 4, 2},
  };
  for (const Case& c : cases) {
    Image::setScreenScale(c.screen);
    ImagePtr image = Image::named(c.name);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->pixelWidth(), c.pixels) << c.name << " @" << c.screen;
    EXPECT_EQ(image->scale(), c.scale) << c.name << " @" << c.screen;
    EXPECT_EQ(image->name(), c.name);
  }
  Image::setScreenScale(2);
  // Four pixels at scale 2 give a size of 2x2 points.
  EXPECT_EQ(Image::named("icon.png")->size(), (Size{2, 2}));
  EXPECT_EQ(Image::named("icon.png"), Image::named("icon.png"));  // shared while alive
  // Lookups are refused for a missing file, an empty name, a file that is only a signature, a path
  // outside the directory and an unsupported extension.
  for (const char* missing : {"nothing.png", "", "broken.png", "../etc/passwd", "icon.gif"}) {
    EXPECT_FALSE(Image::named(missing)) << missing;
  }
}

// Resource PNGs are read up to their header and decoded on first use: the pixels must be the
// file's, decoded once even when several threads ask at the same moment, and a body that
// turns out corrupt must read as a transparent picture of the promised size.
TEST_F(NamedImage, DecodesOnFirstUseOnceAndSafely) {
  std::vector<uint8_t> corrupt = halves(6, 4)->encodePng();
  // The first 41 bytes hold the 8-byte signature and the 25-byte header chunk (length, type, 13
  // data bytes and checksum), so the size stays readable while the pixel data is garbage.
  std::fill(corrupt.begin() + 41, corrupt.end(), 0x5A);   // header kept, compressed body garbled
  write("corrupt.png", corrupt);
  Image::setScreenScale(2);

  ImagePtr icon = Image::named("icon.png");
  ImagePtr file = Image::decodeFile((dir_ / "icon@2x.png").string());
  ASSERT_TRUE(icon && file);
  std::vector<const uint32_t*> seen(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = icon->pixels(); });
  for (auto& t : threads) t.join();
  // Equal pointers from every thread show that the pixels were decoded into a single buffer.
  for (const uint32_t* p : seen) EXPECT_EQ(p, seen[0]);
  for (int y = 0; y < file->pixelHeight(); ++y)
    for (int x = 0; x < file->pixelWidth(); ++x) EXPECT_EQ(icon->pixelAt(x, y), file->pixelAt(x, y)) << x << "," << y;

  ImagePtr broken = Image::named("corrupt.png");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->pixelWidth(), 6);
  EXPECT_EQ(broken->pixelHeight(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(broken->pixelAt(x, y), 0u) << x << "," << y;
  // Resizing the undecodable picture also yields transparent pixels rather than failing.
  EXPECT_EQ(broken->resized(3, 2, 1)->pixelAt(1, 1), 0u);
}
