#include "core/OnlineImageView/ImageViewDownloadDelegate.h"

#include "base/DispatchQueue.h"
#include "core/OnlineImageView/ImageViewAddressBook.h"
#include "ui/ImageView.h"

void ImageViewDownloadDelegate::didFinishWithImage(AsyncImageDownloader&, const gfx::ImagePtr& image,
                                                   const std::string& url) {
  // Runs on a worker: only the weak pointer is copied here, the view is touched on the main thread.
  base::DispatchQueue::main().async([view = view_, image, url] {
    const auto target = view.lock();
    if (!target) return;
    if (ImageViewAddressBook::shared().lastUrl(target) != url) return;   // asked for another since
    target->setImage(image);
    target->setImageSource(url);   // the view dump names the address it shows
  });
}
