#pragma once

#include <memory>
#include <string>

#include "core/OnlineImageView/AsyncImageDownloaderDelegate.h"

namespace ui {
class ImageView;
}

// An image view's answer to the downloader: the picture is set through the main queue, only if
// the view still exists and its last requested address is still this one.
class ImageViewDownloadDelegate : public AsyncImageDownloaderDelegate {
public:
  explicit ImageViewDownloadDelegate(std::weak_ptr<ui::ImageView> view) : view_(std::move(view)) {}

  bool respondsToDidFinishWithImage() const override { return true; }
  void didFinishWithImage(AsyncImageDownloader& downloader, const gfx::ImagePtr& image,
                          const std::string& url) override;

private:
  std::weak_ptr<ui::ImageView> view_;
};
