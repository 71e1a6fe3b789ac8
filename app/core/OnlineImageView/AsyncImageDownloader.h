#pragma once

#include <memory>
#include <string>

#include "base/OperationQueue.h"
#include "core/OnlineImageView/AsyncImageDownloaderDelegate.h"
#include "core/OnlineImageView/ImageCacheQueue.h"
#include "net/HttpResponse.h"

// Delivers the picture at an address asynchronously: a lookup in the shared cache on an operation
// queue of at most 4, and on a miss a transfer of the whole body on the network engine, then on
// the global queue decoded, told to the delegate and stored in the cache. Requests for one
// address are not merged and cannot be cancelled; a failed download (no URL, not an http or https
// address, transport error, non-2xx status, undecodable or oversized picture) is only logged as
// "Failed to download : <address>".
class AsyncImageDownloader : public std::enable_shared_from_this<AsyncImageDownloader> {
public:
  static constexpr int kMaxConcurrentLookups = 4;

  // The request handed from step to step; it holds the delegate until the request ends.
  struct Request {
    std::shared_ptr<AsyncImageDownloaderDelegate> delegate;
    std::string url;   // also the cache key
  };

  // The single instance, created on first use under a lock; it lives until the process ends.
  static std::shared_ptr<AsyncImageDownloader> sharedImageDownloader();
  // A second plain construction: sets the shared instance up if there is none yet and in every
  // case hands it back.
  static std::shared_ptr<AsyncImageDownloader> init();

  AsyncImageDownloader(const AsyncImageDownloader&) = delete;
  AsyncImageDownloader& operator=(const AsyncImageDownloader&) = delete;

  // Returns at once; the result, if any, reaches the delegate later on a background thread.
  void startWithUrl(const std::string& url, std::shared_ptr<AsyncImageDownloaderDelegate> delegate);
  void startAsync(const Request& request);      // the queued step: cache lookup, download on a miss
  void downloadImage(const Request& request);   // the download step: hands the transfer to the engine

  // The picture an answer carries; null for a failed transfer, a status outside 200-299 or a
  // body that does not decode (a picture over the decoder's pixel cap included).
  static gfx::ImagePtr pictureOf(const net::HttpResponse& response);

  const std::shared_ptr<ImageCacheQueue>& cacheQueue() const { return cacheQueue_; }
  base::OperationQueue& asyncQueue() { return asyncQueue_; }

private:
  AsyncImageDownloader();
  void store(const Request& request, const net::HttpResponse& response);   // on a worker
  void tell(const Request& request, const gfx::ImagePtr& image);

  base::OperationQueue asyncQueue_;
  std::shared_ptr<ImageCacheQueue> cacheQueue_;
};
