// Text measuring as a table reload does it (a title per row), first time and cached, and
// painting a thumbnail prescaled (1:1 copy) versus scaled at paint time.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "gfx/Canvas.h"
#include "gfx/Text.h"

namespace {

std::string title(int i) { return fmt::format("第{}条新闻：深圳今日天气晴朗，气温二十五度，适合出行 {}", i, i * 7); }

void BM_MeasureTitleUncached(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    // A new text every time, so the per-thread result cache never hits.
    benchmark::DoNotOptimize(gfx::measureText(title(i++), gfx::Font::boldSystemFont(17), {290, 1000},
                                              gfx::LineBreak::CharWrap));
  }
}
BENCHMARK(BM_MeasureTitleUncached);

void BM_MeasureTitleCached(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(gfx::measureText(title(i++ % 500), gfx::Font::boldSystemFont(17), {290, 1000},
                                              gfx::LineBreak::CharWrap));
  }
}
BENCHMARK(BM_MeasureTitleCached);

gfx::ImagePtr photo() {
  std::vector<uint32_t> px(640 * 480);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  return gfx::Image::fromPixels(640, 480, 1, std::move(px));
}

void BM_DrawThumbnailPrescaled(benchmark::State& state) {
  gfx::ImagePtr thumb = photo()->resizedToFill({100, 75}, 2);
  gfx::Surface surface(640, 1136);
  gfx::Canvas canvas(surface, 2);
  for (auto _ : state) canvas.drawImage(*thumb, {10, 10, 100, 75});
}
BENCHMARK(BM_DrawThumbnailPrescaled);

void BM_DrawThumbnailScaledAtPaint(benchmark::State& state) {
  gfx::ImagePtr full = photo();
  gfx::Surface surface(640, 1136);
  gfx::Canvas canvas(surface, 2);
  for (auto _ : state) canvas.drawImage(*full, {10, 10, 100, 75});
}
BENCHMARK(BM_DrawThumbnailScaledAtPaint);

void BM_DecodeJpegThumbnail(benchmark::State& state) {
  std::vector<uint8_t> jpeg = photo()->resized(200, 150, 1)->encodeJpeg(0.8f);
  for (auto _ : state) benchmark::DoNotOptimize(gfx::Image::decode(jpeg));
}
BENCHMARK(BM_DecodeJpegThumbnail);

}  // namespace
