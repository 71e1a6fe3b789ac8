#pragma once

#include <string>

#include "gfx/Image.h"

class AsyncImageDownloader;

// What a picture request reports back. Both answers are optional: before each call the downloader
// asks the delegate whether it answers (respondsTo...), and an override of an answer must also
// override its respondsTo... to return true. Answers arrive on a background thread.
class AsyncImageDownloaderDelegate {
public:
  virtual ~AsyncImageDownloaderDelegate() = default;

  virtual bool respondsToDidFinishWithImage() const { return false; }
  // The picture was found in the cache or downloaded.
  virtual void didFinishWithImage(AsyncImageDownloader& downloader, const gfx::ImagePtr& image,
                                  const std::string& url) {}

  virtual bool respondsToDidFailWithError() const { return false; }
  // Never sent: a failed download is only logged. Kept so delegates can be written against it.
  virtual void didFailWithError(AsyncImageDownloader& downloader, const std::string& error) {}
};
