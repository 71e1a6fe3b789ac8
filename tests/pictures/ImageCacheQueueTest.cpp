/*
 * Tests ImageCacheQueue's two layers. The memory layer stays within a byte budget by evicting the
 * least recently used picture, and the disk folder holds one file per key, named by
 * imageCacheFileName. getImageFromCacheByKey looks only in memory, while tryToHitImageWithKey
 * falls back to the file and puts the decoded picture into memory. The tests cover the shared
 * instance, clearing, replacing, empty input, file names across restarts, eviction, memory
 * warnings and unreadable files.
 */
#include <filesystem>
#include <fstream>

#include "PicturesFixture.h"
#include "core/OnlineImageView/ImageCacheFileName.h"
#include "ui/Application.h"

namespace pictures_test {
namespace {

class ImageCacheQueueTest : public PicturesTest {};

TEST_F(ImageCacheQueueTest, SecondConstructionHandsBackTheSharedInstanceWithItsEntries) {
  cache_->cacheImageToMemory({solidImage(4, 4, 0xffff0000), "k"});
  const auto again = ImageCacheQueue::init();
  EXPECT_EQ(again, ImageCacheQueue::sharedCache());
  EXPECT_NE(again->getImageFromCacheByKey("k"), nullptr);
  // The folder lies under the test home's Library/Caches and exists from construction on.
  EXPECT_EQ(cache_->diskCachePath(), testHome() + "/Library/Caches/ImageCache");
  EXPECT_TRUE(std::filesystem::is_directory(cache_->diskCachePath()));
}

TEST_F(ImageCacheQueueTest, DiskOnlyKeyIsFoundAndBecomesAMemoryHit) {
  cache_->cacheImageToDisk({solidImage(20, 10, 0xffff0000), "http://x/a.jpg"});
  // Stored on disk only, so the memory lookup misses until tryToHitImageWithKey loads the file.
  EXPECT_EQ(cache_->getImageFromCacheByKey("http://x/a.jpg"), nullptr);

  const auto hit = cache_->tryToHitImageWithKey("http://x/a.jpg");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->pixelWidth(), 20);
  EXPECT_EQ(hit->pixelHeight(), 10);
  EXPECT_TRUE(isRedish(hit));
  EXPECT_EQ(cache_->getImageFromCacheByKey("http://x/a.jpg"), hit);
  EXPECT_EQ(cache_->tryToHitImageWithKey("http://x/a.JPG"), nullptr);   // keys are whole texts
}

TEST_F(ImageCacheQueueTest, ClearCacheLeavesAnEmptyFolderAndEveryLookupMisses) {
  for (const char* key : {"a", "b", "c"}) cache_->cacheImage(solidImage(8, 8, 0xff00ff00), key);
  ASSERT_EQ(filesIn(cache_->diskCachePath()).size(), 3u);

  cache_->clearCache();
  EXPECT_TRUE(std::filesystem::is_directory(cache_->diskCachePath()));
  EXPECT_TRUE(filesIn(cache_->diskCachePath()).empty());
  EXPECT_EQ(cache_->memoryUsedBytes(), 0u);
  for (const char* key : {"a", "b", "c"}) EXPECT_EQ(cache_->tryToHitImageWithKey(key), nullptr) << key;

  cache_->clearDiskCache();   // also when already empty
  EXPECT_TRUE(std::filesystem::is_directory(cache_->diskCachePath()));
}

TEST_F(ImageCacheQueueTest, SecondStoreReplacesMemoryButKeepsTheFirstFile) {
  cache_->cacheImage(solidImage(16, 16, 0xffff0000), "k");
  const std::string path = cache_->diskPathForKey("k");
  const std::string first = readFile(path);
  ASSERT_GT(first.size(), 1u);

  const auto blue = solidImage(16, 16, 0xff0000ff);
  cache_->cacheImage(blue, "k");
  EXPECT_EQ(cache_->getImageFromCacheByKey("k"), blue);
  // The file still holds the red picture: a second store of the same key replaces the memory entry
  // but leaves the existing file, so reloading after clearMemoryCache yields red.
  EXPECT_EQ(readFile(path), first);
  EXPECT_EQ(filesIn(cache_->diskCachePath()).size(), 1u);   // no temporary file left behind

  cache_->clearMemoryCache();
  EXPECT_TRUE(isRedish(cache_->tryToHitImageWithKey("k")));
}

TEST_F(ImageCacheQueueTest, MissingImageOrKeyStoresNothing) {
  const struct {
    gfx::ImagePtr image;
    std::string key;
  } cases[] = {{nullptr, "k"}, {solidImage(4, 4, 0xffffffff), ""}};
  for (const auto& c : cases) {
    cache_->cacheImage(c.image, c.key);
    cache_->cacheImageToMemory({c.image, c.key});
    cache_->cacheImageToDisk({c.image, c.key});
  }
  EXPECT_EQ(cache_->memoryCount(), 0u);
  EXPECT_TRUE(filesIn(cache_->diskCachePath()).empty());
  EXPECT_EQ(cache_->tryToHitImageWithKey(""), nullptr);
}

TEST_F(ImageCacheQueueTest, FileNamesAreStableDistinctAndPlain) {
  // SHA-256 across the padding boundaries (55/56 and 63/64/65 bytes) and a long key.
  const struct {
    std::string key;
    const char* name;
  } known[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {"http://127.0.0.1/pictures/新闻/图 1.jpg?w=10&h=10",
       "a916d4bac7a0edb23682b4c1698dadd885cf52e3cb0d4f1ecdec906b402d6109"},
  };
  // On failure the key's length is printed, since the million-byte key is too long to show.
  for (const auto& k : known) EXPECT_EQ(imageCacheFileName(k.key), k.name) << k.key.size();
  // A trailing ? changes the name, so an address is hashed exactly as given.
  EXPECT_NE(imageCacheFileName("http://x/1.jpg"), imageCacheFileName("http://x/1.jpg?"));

  // A second cache over the same folder, as after a restart, finds the first one's files.
  const std::string folder = testHome() + "/restart";
  const std::string key = "http://127.0.0.1/pictures/新闻/图 1.jpg?w=10&h=10";
  // The first cache is a temporary dropped after storing. The second sees only the file, so its
  // memory lookup misses and its disk hit decodes blue.
  ImageCacheQueue::createWithDiskPath(folder)->cacheImage(solidImage(12, 12, 0xff0000ff), key);
  const auto second = ImageCacheQueue::createWithDiskPath(folder);
  EXPECT_EQ(filesIn(folder), std::vector<std::string>{imageCacheFileName(key)});
  EXPECT_EQ(second->getImageFromCacheByKey(key), nullptr);
  EXPECT_TRUE(isBlueish(second->tryToHitImageWithKey(key)));
  std::filesystem::remove_all(folder);
}

TEST_F(ImageCacheQueueTest, MemoryStaysWithinItsBudgetEvictingTheLeastRecentlyUsed) {
  const auto tile = [](uint32_t argb) { return solidImage(32, 32, argb); };   // 4 KiB decoded each
  // Room for three 32×32 pictures at 4 bytes per pixel.
  cache_->setMemoryBudgetBytes(3 * 4096);
  cache_->cacheImage(tile(0xffff0000), "a");
  cache_->cacheImage(tile(0xffff0000), "b");
  cache_->cacheImage(tile(0xffff0000), "c");
  ASSERT_NE(cache_->getImageFromCacheByKey("a"), nullptr);   // "b" is now the oldest
  cache_->cacheImage(tile(0xff0000ff), "d");

  EXPECT_EQ(cache_->getImageFromCacheByKey("b"), nullptr);
  for (const char* key : {"a", "c", "d"}) EXPECT_NE(cache_->getImageFromCacheByKey(key), nullptr) << key;
  EXPECT_LE(cache_->memoryUsedBytes(), 3u * 4096);

  // The evicted picture still comes from disk, and coming back evicts the now oldest ("a").
  EXPECT_TRUE(isRedish(cache_->tryToHitImageWithKey("b")));
  EXPECT_NE(cache_->getImageFromCacheByKey("b"), nullptr);
  EXPECT_EQ(cache_->getImageFromCacheByKey("a"), nullptr);

  // A smaller budget evicts at once; a picture larger than the budget stays on disk only.
  cache_->setMemoryBudgetBytes(4096);
  // 4096 bytes hold one tile, so shrinking from three tiles keeps only the most recently used one.
  EXPECT_EQ(cache_->memoryCount(), 1u);
  cache_->cacheImage(solidImage(64, 64, 0xffff0000), "big");
  // At 16 KiB, a 64×64 picture is four times the budget, so it is written to disk but not kept in
  // memory.
  EXPECT_EQ(cache_->getImageFromCacheByKey("big"), nullptr);
  EXPECT_LE(cache_->memoryUsedBytes(), 4096u);
  EXPECT_TRUE(std::filesystem::exists(cache_->diskPathForKey("big")));
}

TEST_F(ImageCacheQueueTest, MemoryWarningEmptiesMemoryAndKeepsTheDisk) {
  cache_->cacheImage(solidImage(8, 8, 0xffff0000), "k");
  // The warning empties the memory layer at once, and the file still serves the next hit.
  ui::Application::shared().simulateMemoryWarning();
  EXPECT_EQ(cache_->memoryCount(), 0u);
  EXPECT_EQ(cache_->memoryUsedBytes(), 0u);
  EXPECT_TRUE(isRedish(cache_->tryToHitImageWithKey("k")));
}

TEST_F(ImageCacheQueueTest, UndecodableFileIsAMissAndMakesRoomForAGoodOne) {
  { std::ofstream(cache_->diskPathForKey("k")) << "not a picture"; }
  // A file that does not decode counts as a miss. It must also make way for the store below, whose
  // file is the one later read back red.
  EXPECT_EQ(cache_->tryToHitImageWithKey("k"), nullptr);
  cache_->cacheImage(solidImage(8, 8, 0xffff0000), "k");
  cache_->clearMemoryCache();
  EXPECT_TRUE(isRedish(cache_->tryToHitImageWithKey("k")));
}

}  // namespace
}  // namespace pictures_test
