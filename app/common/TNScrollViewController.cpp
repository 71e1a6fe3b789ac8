/*
 * Builds an endless pager. viewDidLoad lays out the named pictures as pages 1 to n, adds a copy of
 * the last at page 0 and a copy of the first at page n + 1, then shows page 1. When scrolling
 * comes to rest, scrollViewDidEndDecelerating works out the page from the offset. If that page is
 * a copy, it jumps without animation to the real page with the same picture.
 */
#include "common/TNScrollViewController.h"

#include <cmath>

#include "gfx/Image.h"
#include "ui/ImageView.h"

TNScrollViewController::TNScrollViewController() = default;

void TNScrollViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  scrollView1_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, kPageWidth, kPageHeight});
  scrollView1_->setBounces(true);
  scrollView1_->setPagingEnabled(true);
  scrollView1_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(
      std::dynamic_pointer_cast<TNScrollViewController>(shared_from_this())));
  scrollView1_->setUserInteractionEnabled(true);
  slideImages_ = {"profit.png", "titleImg.png", "profit.png", "navViewBg.png"};

  const int n = static_cast<int>(slideImages_.size());
  // With the four names, the strip holds pages 0 to 5 and is 6 × 320 = 1920 points wide.
  addPage(0, slideImages_.back());
  for (int i = 0; i < n; ++i) addPage(i + 1, slideImages_[static_cast<size_t>(i)]);
  addPage(n + 1, slideImages_.front());

  scrollView1_->setContentSize({kPageWidth * static_cast<float>(n + 2), kPageHeight});
  scrollView1_->setContentOffset({0, 0});
  view()->addSubview(scrollView1_);
  // Opens on page 1, the first real picture, not on the copy at page 0.
  scrollView1_->scrollRectToVisible({kPageWidth, 0, kPageWidth, kPageHeight}, false);
}

void TNScrollViewController::addPage(int page, const std::string& imageName) {
  auto image = std::make_shared<ui::ImageView>(gfx::Image::named(imageName));
  image->setFrame({kPageWidth * static_cast<float>(page), 0, kPageWidth, kPageHeight});
  scrollView1_->addSubview(image);
}

void TNScrollViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  const int n = static_cast<int>(slideImages_.size());
  const float w = scrollView.frame().width();
  // With no pictures or a zero width there is no page to compute.
  if (n == 0 || w <= 0) return;
  const float x = scrollView.contentOffset().x;
  // With n = 4 and w = 320, the term w/(n+2) is about 53.3. x = 0 gives floor(-0.17) + 1 = 0. x =
  // 320 gives 0 + 1 = 1. x = 1600 gives floor(4.83) + 1 = 5, which is n + 1.
  const int page = static_cast<int>(std::floor((x - w / static_cast<float>(n + 2)) / w)) + 1;
  if (page == 0) {
    // At page 0, the copy of the last picture, it jumps to the real last page at x = n × 320.
    scrollView.scrollRectToVisible({kPageWidth * static_cast<float>(n), 0, kPageWidth, kPageHeight}, false);
  } else if (page == n + 1) {
    // At page n + 1, the copy of the first picture, it jumps to page 1 at x = 320.
    scrollView.scrollRectToVisible({kPageWidth, 0, kPageWidth, kPageHeight}, false);
  }
}
