/*
 * Holds the shared picture cache and its two layers: an in-memory ImageMemoryCache and a folder of
 * JPEG files named by the key's hash. Lookups try memory, then disk, copying disk hits into
 * memory; stores go to memory, then to disk unless the key's file already exists. Single-file
 * writes and deletions take diskMutex_ shared, while clearing the disk takes it exclusively, so
 * nothing is written into the folder while it is removed and made again. The shared instance also
 * empties its memory layer on the application's memory warning.
 */
#include "core/OnlineImageView/ImageCacheQueue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "core/OnlineImageView/ImageCacheFileName.h"
#include "core/OnlineImageView/PictureFileWriter.h"
#include "ui/Application.h"

namespace {

constexpr float kDiskJpegQuality = 0.5f;

std::mutex& sharedLock() {
  static std::mutex m;
  return m;
}

// Never destroyed: worker threads may still reach the cache while the process exits.
std::shared_ptr<ImageCacheQueue>& sharedSlot() {
  static auto* slot = new std::shared_ptr<ImageCacheQueue>();
  return *slot;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// The lock makes concurrent first calls create one instance and register one observer.
std::shared_ptr<ImageCacheQueue> ImageCacheQueue::sharedCache() {
  std::lock_guard lock(sharedLock());
  auto& slot = sharedSlot();
  if (!slot) {
    slot = make(base::paths::caches() + "/ImageCache");
    // Decoded pictures are the first thing to give back when memory runs low; the disk keeps them.
    base::NotificationCenter::defaultCenter().addObserver(
        slot, ui::kApplicationDidReceiveMemoryWarningNotification,
        [cache = slot.get()](const base::Notification&) { cache->clearMemoryCache(); });
  }
  return slot;
}

std::shared_ptr<ImageCacheQueue> ImageCacheQueue::init() { return sharedCache(); }

// Such a cache is not registered for memory warnings.
std::shared_ptr<ImageCacheQueue> ImageCacheQueue::createWithDiskPath(const std::string& folder) {
  return make(folder);
}

std::shared_ptr<ImageCacheQueue> ImageCacheQueue::make(std::string diskCachePath) {
  std::shared_ptr<ImageCacheQueue> cache(new ImageCacheQueue(std::move(diskCachePath)));
  // The folder is made at creation so the first store finds it.
  cache->createFolder();
  return cache;
}

ImageCacheQueue::ImageCacheQueue(std::string diskCachePath) : diskCachePath_(std::move(diskCachePath)) {}

ImageCacheQueue::~ImageCacheQueue() = default;

void ImageCacheQueue::createFolder() const {
  std::error_code ec;
  std::filesystem::create_directories(diskCachePath_, ec);   // an error only means disk misses
}

std::string ImageCacheQueue::diskPathForKey(const std::string& key) const {
  return diskCachePath_ + "/" + imageCacheFileName(key);
}

gfx::ImagePtr ImageCacheQueue::tryToHitImageWithKey(const std::string& key) {
  if (auto image = getImageFromCacheByKey(key)) return image;
  return getImageFromDiskByKey(key);
}

void ImageCacheQueue::cacheImage(const gfx::ImagePtr& image, const std::string& key) {
  // Nothing is stored for a null picture or an empty key.
  if (!image || key.empty()) return;
  const ImageCacheEntry entry{image, key};
  cacheImageToMemory(entry);
  cacheImageToDisk(entry);
}

gfx::ImagePtr ImageCacheQueue::getImageFromCacheByKey(const std::string& key) {
  if (key.empty()) return nullptr;
  return memory_.get(key);
}

gfx::ImagePtr ImageCacheQueue::getImageFromDiskByKey(const std::string& key) {
  if (key.empty()) return nullptr;
  const std::string path = diskPathForKey(key);
  // A missing file is a plain miss, with no decode attempted.
  if (!fileExists(path)) return nullptr;
  // Files are only ever placed whole (temporary file + link), so a reader sees all or nothing.
  gfx::ImagePtr image = gfx::Image::decodeFile(path);
  if (!image) {
    // A file that no longer decodes would otherwise block every later store of this key.
    std::shared_lock lock(diskMutex_);
    ::unlink(path.c_str());
    return nullptr;
  }
  // A disk hit is copied into memory, so the next lookup of this key skips the decode.
  cacheImageToMemory({image, key});
  return image;
}

void ImageCacheQueue::cacheImageToMemory(const ImageCacheEntry& entry) {
  if (!entry.image || entry.key.empty()) return;
  memory_.put(entry.key, entry.image);
}

void ImageCacheQueue::cacheImageToDisk(const ImageCacheEntry& entry) {
  if (!entry.image || entry.key.empty()) return;
  const std::string path = diskPathForKey(entry.key);
  if (fileExists(path)) return;   // cheap early exit; the link below settles races
  const std::vector<uint8_t> data = entry.image->encodeJpeg(kDiskJpegQuality);
  // Nothing is written when encoding gives one byte or none.
  if (data.size() <= 1) return;
  std::shared_lock lock(diskMutex_);
  // KeepExisting leaves in place a file that another thread placed after the check above.
  picturefile::write(path, data, picturefile::Mode::KeepExisting);
}

bool ImageCacheQueue::clearCache() {
  clearMemoryCache();
  return clearDiskCache();
}

void ImageCacheQueue::clearMemoryCache() { memory_.clear(); }

bool ImageCacheQueue::clearDiskCache() {
  std::unique_lock lock(diskMutex_);
  std::error_code removed;
  // Errors are collected rather than thrown, so a partial removal still reaches the steps below.
  std::filesystem::remove_all(diskCachePath_, removed);
  // Made again at once so later stores and the emptiness check find the folder.
  createFolder();
  std::error_code checked;
  const bool empty = std::filesystem::is_empty(diskCachePath_, checked);
  // If one file could not be deleted, removed holds an error and the result is false, even though
  // the folder exists.
  return !removed && !checked && empty;
}

void ImageCacheQueue::setMemoryBudgetBytes(size_t bytes) { memory_.setBudgetBytes(bytes); }
size_t ImageCacheQueue::memoryBudgetBytes() const { return memory_.budgetBytes(); }
// Sizes and counts come from the memory layer only; disk files are not counted.
size_t ImageCacheQueue::memoryUsedBytes() const { return memory_.usedBytes(); }
size_t ImageCacheQueue::memoryCount() const { return memory_.count(); }
