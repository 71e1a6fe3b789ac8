// Decoded pictures made on changing threads and kept in the cache's memory layer (its default
// budget, least recently used evicted first), as the workers of a long scroll make them. Prints
// the peak resident size beside the pixels actually held: with large blocks mapped on their own
// (the app's setting) the difference stays small; with glibc's default (--glibc-default) freed
// pictures leave holes in the arenas of the threads that made them.
//   bench_picture_churn [--glibc-default]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/MemoryPolicy.h"
#include "core/OnlineImageView/ImageMemoryCache.h"
#include "gfx/Image.h"

namespace {

constexpr int kWidth = 580, kHeight = 290;   // a feed row's picture at scale 2
constexpr double kMiB = 1024.0 * 1024.0;

double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * 4096.0 / kMiB;
}

}  // namespace

int main(int argc, char** argv) {
  const bool glibcDefault = argc > 1 && !std::strcmp(argv[1], "--glibc-default");
  if (!glibcDefault) base::keepLargeBlocksMapped();
  ImageMemoryCache cache;
  const double before = residentMiB();
  double peak = before;
  std::mutex peakMutex;
  std::atomic<int> serial{0};
  auto decode = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const int n = serial++;
      std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0xff000000u | static_cast<uint32_t>(n));
      cache.put("http://127.0.0.1/pictures/news/" + std::to_string(n) + ".jpg",
                gfx::Image::fromPixels(kWidth, kHeight, 2, std::move(pixels)));
      const double resident = residentMiB();
      std::lock_guard lock(peakMutex);
      peak = std::max(peak, resident);
    }
  };
  // Batches on one new thread at a time, then on two at once.
  for (int round = 0; round < 8; ++round) std::thread(decode, 150).join();
  std::thread a(decode, 300), b(decode, 300);
  a.join();
  b.join();
  const double held = static_cast<double>(cache.usedBytes()) / kMiB;
  std::printf("picture churn (%s): %d pictures made, %zu held (%.1f MiB of pixels); resident before %.1f MiB, "
              "peak %.1f MiB: %.1f MiB above what is held\n",
              glibcDefault ? "glibc default" : "large blocks mapped", serial.load(), cache.count(), held, before, peak,
              peak - before - held);
  return 0;
}
