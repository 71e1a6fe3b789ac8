// Big pictures decode downscaled, and the pictures decoded at once stay within the budget.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gfx/DecodeBudget.h"
#include "gfx/Image.h"

using namespace gfx;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// Left half red, right half blue.
std::vector<uint32_t> halves(int width, int height) {
  std::vector<uint32_t> px(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) px[static_cast<size_t>(y) * width + x] = x < width / 2 ? kRed : kBlue;
  }
  return px;
}

std::vector<uint8_t> png(int width, int height) { return Image::fromPixels(width, height, 1, halves(width, height))->encodePng(); }
std::vector<uint8_t> jpeg(int width, int height) {
  return Image::fromPixels(width, height, 1, halves(width, height))->encodeJpeg(0.9f);
}

bool near(uint32_t pixel, uint32_t expected) {
  for (int shift : {0, 8, 16, 24}) {
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 24) return false;
  }
  return true;
}

// Restores the shared budget a test changes.
class DecodeBudgetTest : public ::testing::Test {
protected:
  void TearDown() override {
    DecodeBudget::shared().setObserver(nullptr);
    DecodeBudget::shared().setLimit(DecodeBudget::kDefaultLimit);
  }
};

}  // namespace

// Expected sizes worked out by hand: a PNG's longest side becomes 2048 and the other keeps the
// ratio (rounded); a JPEG takes the largest eighth-based factor whose longest side fits
// (sides rounded up, as the decoder does).
TEST(DecodeLimits, BigPicturesDecodeDownscaledAspectKept) {
  struct Case {
    int width, height;
    int pngWidth, pngHeight;
    int jpegWidth, jpegHeight;
  };
  const Case cases[] = {
      {2048, 64, 2048, 64, 2048, 64},        // at the limit: untouched
      {64, 2048, 64, 2048, 64, 2048},
      {2049, 100, 2048, 100, 1793, 88},      // 7/8
      {4000, 200, 2048, 102, 2000, 100},     // 1/2
      {300, 6000, 102, 2048, 75, 1500},      // 1/4
      {100, 5000, 41, 2048, 38, 1875},       // 3/8
      {3000, 1, 2048, 1, 1875, 1},           // 5/8; a side never drops to zero
      {1000, 700, 1000, 700, 1000, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    std::string error;
    ImagePtr fromPng = Image::decode(png(c.width, c.height), &error);
    ASSERT_TRUE(fromPng) << error;
    EXPECT_EQ(fromPng->pixelWidth(), c.pngWidth);
    EXPECT_EQ(fromPng->pixelHeight(), c.pngHeight);
    ImagePtr fromJpeg = Image::decode(jpeg(c.width, c.height), &error);
    ASSERT_TRUE(fromJpeg) << error;
    EXPECT_EQ(fromJpeg->pixelWidth(), c.jpegWidth);
    EXPECT_EQ(fromJpeg->pixelHeight(), c.jpegHeight);
    for (const ImagePtr& image : {fromPng, fromJpeg}) {
      if (image->pixelWidth() < 8) continue;
      int y = image->pixelHeight() / 2;
      EXPECT_TRUE(near(image->pixelAt(1, y), kRed)) << std::hex << image->pixelAt(1, y);
      EXPECT_TRUE(near(image->pixelAt(image->pixelWidth() - 2, y), kBlue)) << std::hex << image->pixelAt(image->pixelWidth() - 2, y);
    }
  }
}

TEST_F(DecodeBudgetTest, DecodesAtOnceNeverExceedTheBudget) {
  // Each decode of this PNG holds its full and its scaled pixels: 2100*300*4 + 2048*293*4 bytes.
  constexpr size_t kOne = 2100 * 300 * 4 + 2048 * 293 * 4;
  const std::vector<uint8_t> bytes = png(2100, 300);
  DecodeBudget::shared().setLimit(kOne * 5 / 2);
  size_t peak = 0, grants = 0;   // the observer runs under the budget's lock
  DecodeBudget::shared().setObserver([&](size_t inUse) {
    peak = std::max(peak, inUse);
    ++grants;
  });
  std::atomic<int> decoded{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 3; ++i) decoded += Image::decode(bytes) != nullptr;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(decoded, 18);
  EXPECT_EQ(grants, 18u);
  EXPECT_GE(peak, kOne);
  EXPECT_LE(peak, kOne * 5 / 2);
  EXPECT_EQ(DecodeBudget::shared().inUse(), 0u);
}

TEST_F(DecodeBudgetTest, ADecodeWaitsForRoomAndOneBiggerThanTheBudgetGoesAlone) {
  const std::vector<uint8_t> bytes = jpeg(640, 480);
  DecodeBudget::shared().setLimit(640 * 480 * 4);
  std::atomic<bool> done{false};
  std::thread waiter;
  {
    DecodeBudget::Reservation held = DecodeBudget::shared().reserve(1);
    waiter = std::thread([&] {
      EXPECT_TRUE(Image::decode(bytes));
      done = true;
    });
    while (DecodeBudget::shared().waiting() == 0) std::this_thread::yield();
    EXPECT_FALSE(done) << "one byte held leaves no room for the picture";
  }
  waiter.join();
  EXPECT_TRUE(done);

  // Smaller than any picture: each decodes, one at a time.
  DecodeBudget::shared().setLimit(1);
  std::vector<size_t> seen;
  DecodeBudget::shared().setObserver([&](size_t inUse) { seen.push_back(inUse); });
  std::vector<std::thread> threads;
  std::atomic<int> decoded{0};
  for (int t = 0; t < 4; ++t) threads.emplace_back([&] { decoded += Image::decode(bytes) != nullptr; });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(decoded, 4);
  EXPECT_EQ(seen, std::vector<size_t>(4, 640 * 480 * 4));
}
