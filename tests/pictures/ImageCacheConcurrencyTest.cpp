/*
 * Stress-tests ImageCacheQueue from eight threads at once. Each thread runs a fixed schedule of
 * stores, disk stores, clears, disk lookups, budget changes and hits over twelve keys. Afterwards
 * memory use must be within the budget, every disk file must decode and no dot-file may be left
 * behind, and clearing and a later store must still work.
 */
#include <filesystem>
#include <thread>

#include "PicturesFixture.h"

namespace pictures_test {
namespace {

class ImageCacheConcurrencyTest : public PicturesTest {};

// Threads look up, store and clear at once, as the lookup queue, the download threads and the
// main thread do. Run under the thread sanitizer; afterwards the cache must still be coherent.
TEST_F(ImageCacheConcurrencyTest, LookupsStoresAndClearsAtOnceLeaveACoherentCache) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 150;
  constexpr int kKeys = 12;
  std::vector<gfx::ImagePtr> pictures;
  for (int i = 0; i < kKeys; ++i) pictures.push_back(solidImage(16, 16, 0xff000000u | (i * 0x151515u)));
  // Room for six of the 16×16 pictures at 4 bytes per pixel, so stores keep evicting.
  cache_->setMemoryBudgetBytes(6 * 16 * 16 * 4);

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        // Both the key and the action depend on thread and round, spreading different operations
        // over the same keys. Only threads 0, 1 and 2 clear or change the budget.
        const int k = (t * 7 + r) % kKeys;
        const std::string key = "http://x/" + std::to_string(k) + ".jpg";
        switch ((t + r) % 8) {
          case 0: cache_->cacheImage(pictures[k], key); break;
          case 1: cache_->cacheImageToDisk({pictures[k], key}); break;
          case 2: if (t == 0) cache_->clearCache(); break;
          case 3: if (t == 1) cache_->clearMemoryCache(); else cache_->getImageFromDiskByKey(key); break;
          // The budget moves between four and six pictures.
          case 4: if (t == 2) cache_->setMemoryBudgetBytes((r % 3 + 4) * 16 * 16 * 4); break;
          default: {
            const auto hit = cache_->tryToHitImageWithKey(key);
            if (hit) {
              EXPECT_EQ(hit->pixelWidth(), 16);
            }
          }
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();

  EXPECT_LE(cache_->memoryUsedBytes(), cache_->memoryBudgetBytes());
  for (const auto& name : filesIn(cache_->diskCachePath())) {
    EXPECT_NE(name.front(), '.') << "temporary file left behind: " << name;
    EXPECT_NE(gfx::Image::decodeFile(cache_->diskCachePath() + "/" + name), nullptr) << name;
  }
  cache_->clearCache();
  EXPECT_TRUE(filesIn(cache_->diskCachePath()).empty());
  cache_->cacheImage(pictures[0], "after");
  cache_->clearMemoryCache();
  // After clearMemoryCache, this hit must come from the file that cacheImage wrote.
  EXPECT_NE(cache_->tryToHitImageWithKey("after"), nullptr);
}

}  // namespace
}  // namespace pictures_test
