/*
 * Shows a placeholder in a view at once, records the requested address, then starts the shared
 * download. The delegate holds only a weak pointer to the view and later compares the recorded
 * address with its own.
 */
#include "core/OnlineImageView/OnlineImageView.h"

#include "core/OnlineImageView/AsyncImageDownloader.h"
#include "core/OnlineImageView/ImageViewAddressBook.h"
#include "core/OnlineImageView/ImageViewDownloadDelegate.h"
#include "ui/ImageView.h"

void setOnlineImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
  setOnlineImage(view, url, nullptr);
}

void setOnlineImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                    gfx::ImagePtr placeholder) {
  // A null view records nothing and starts no download.
  if (!view) return;
  view->setImage(std::move(placeholder));
  view->setImageSource({});   // the placeholder is not the picture at the address
  // Recorded before the download starts, so a finished picture always meets this address or a
  // newer one.
  ImageViewAddressBook::shared().remember(view, url);
  AsyncImageDownloader::sharedImageDownloader()->startWithUrl(
      url, std::make_shared<ImageViewDownloadDelegate>(view));
}

std::string onlineImageUrl(const std::shared_ptr<ui::ImageView>& view) {
  return view ? ImageViewAddressBook::shared().lastUrl(view) : std::string();
}
