/*
 * Keeps one process-wide record of the last address asked of each live view; remember sweeps out
 * dead views once the map reaches sweepAt_.
 */
#include "core/OnlineImageView/ImageViewAddressBook.h"

#include <algorithm>

ImageViewAddressBook& ImageViewAddressBook::shared() {
  // Never deleted, so the book is still usable during static destruction.
  static auto* book = new ImageViewAddressBook();
  return *book;
}

void ImageViewAddressBook::remember(const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
  urls_[view] = url;
  if (urls_.size() >= sweepAt_) sweep();
}

std::string ImageViewAddressBook::lastUrl(const std::shared_ptr<ui::ImageView>& view) const {
  const auto it = urls_.find(view);
  return it == urls_.end() ? std::string() : it->second;
}

void ImageViewAddressBook::sweep() {
  std::erase_if(urls_, [](const auto& entry) { return entry.first.expired(); });
  // 100 live entries set the next sweep at 200; 10 entries set it at the floor of 64.
  sweepAt_ = std::max<size_t>(64, urls_.size() * 2);   // amortised: sweeps stay rare
}
