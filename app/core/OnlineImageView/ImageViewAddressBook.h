#pragma once

#include <map>
#include <memory>
#include <string>

namespace ui {
class ImageView;
}

// The last address each image view was asked to show, kept beside the views (main thread only).
// Keyed by the views' weak pointers, so a dead view's entry never matches a new view that
// happens to reuse its memory; dead entries are swept as the book grows.
class ImageViewAddressBook {
public:
  static ImageViewAddressBook& shared();

  void remember(const std::shared_ptr<ui::ImageView>& view, const std::string& url);
  std::string lastUrl(const std::shared_ptr<ui::ImageView>& view) const;
  size_t size() const { return urls_.size(); }

private:
  void sweep();

  std::map<std::weak_ptr<ui::ImageView>, std::string, std::owner_less<std::weak_ptr<ui::ImageView>>> urls_;
  size_t sweepAt_ = 64;
};
