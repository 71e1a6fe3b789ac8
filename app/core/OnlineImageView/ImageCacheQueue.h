#pragma once

#include <cstddef>
#include <memory>
#include <shared_mutex>
#include <string>

#include "core/OnlineImageView/ImageCacheEntry.h"
#include "core/OnlineImageView/ImageMemoryCache.h"
#include "gfx/Image.h"

// The process-wide picture cache, keyed by picture address (compared as whole texts).
//
// Two layers: memory (decoded pictures, a budget of decoded bytes with least-recently-used
// eviction, 64 MiB by default, emptied when the application is told memory is low) and disk
// (one JPEG file per key in the caches folder's "ImageCache", kept across launches; a file once
// written is never rewritten). Every operation runs synchronously on the calling thread and is
// safe to call from any thread at the same time as the others. Failures are silent: they only
// yield no picture, and the downloader then fetches it again. An empty key counts as missing.
class ImageCacheQueue : public std::enable_shared_from_this<ImageCacheQueue> {
public:
  // The single instance, created on first use under a lock; it lives until the process ends.
  static std::shared_ptr<ImageCacheQueue> sharedCache();
  // A second plain construction: sets the shared instance up if there is none yet and in every
  // case hands it back, with its entries.
  static std::shared_ptr<ImageCacheQueue> init();
  // A cache of its own over `folder` (created when missing), not the shared one: for tools and
  // tests that need a second cache over the same folder, as after a restart.
  static std::shared_ptr<ImageCacheQueue> createWithDiskPath(const std::string& folder);

  ~ImageCacheQueue();
  ImageCacheQueue(const ImageCacheQueue&) = delete;
  ImageCacheQueue& operator=(const ImageCacheQueue&) = delete;

  const std::string& diskCachePath() const { return diskCachePath_; }
  std::string diskPathForKey(const std::string& key) const;   // the key's file inside the folder

  gfx::ImagePtr tryToHitImageWithKey(const std::string& key);   // memory first, then disk
  void cacheImage(const gfx::ImagePtr& image, const std::string& key);   // memory, then disk
  gfx::ImagePtr getImageFromCacheByKey(const std::string& key);  // memory only
  gfx::ImagePtr getImageFromDiskByKey(const std::string& key);   // a hit is copied into memory
  void cacheImageToMemory(const ImageCacheEntry& entry);         // replaces the key's picture
  void cacheImageToDisk(const ImageCacheEntry& entry);           // JPEG at quality 0.5, first file wins

  // Memory, then disk; true when the picture folder is there and empty afterwards.
  bool clearCache();
  void clearMemoryCache();
  // The folder is removed and created again, empty. False when it could not be emptied (a file
  // that may not be deleted) or not made again.
  bool clearDiskCache();

  void setMemoryBudgetBytes(size_t bytes);   // evicts at once down to the new budget
  size_t memoryBudgetBytes() const;
  size_t memoryUsedBytes() const;
  size_t memoryCount() const;

private:
  explicit ImageCacheQueue(std::string diskCachePath);
  static std::shared_ptr<ImageCacheQueue> make(std::string diskCachePath);
  void createFolder() const;

  const std::string diskCachePath_;
  ImageMemoryCache memory_;
  // Writers of single files share it; clearDiskCache takes it alone, so no file or temporary
  // file lands in the folder while it is being removed and created again.
  mutable std::shared_mutex diskMutex_;
};
