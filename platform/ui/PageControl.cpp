/*
 * Draws a centred row of dots, one per page, with the current page in its own colour. Page count
 * and current page are kept in range, and each change repaints.
 */
#include "ui/PageControl.h"

#include <algorithm>

#include "gfx/Canvas.h"

namespace ui {

namespace {
constexpr float kDot = 7;
constexpr float kSpacing = 9;
}  // namespace

PageControl::PageControl(gfx::Rect frame) : Control(frame) {}

void PageControl::setNumberOfPages(int n) {
  n = std::max(0, n);
  if (n == pages_) return;
  pages_ = n;
  // With zero pages the current page stays 0.
  current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
  setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
  page = std::clamp(page, 0, std::max(0, pages_ - 1));
  if (page == current_) return;
  current_ = page;
  setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool on) {
  hidesForSingle_ = on;
  setNeedsDisplay();
}
void PageControl::setPageIndicatorTintColor(gfx::Color c) {
  dotColor_ = c;
  setNeedsDisplay();
}
void PageControl::setCurrentPageIndicatorTintColor(gfx::Color c) {
  currentColor_ = c;
  setNeedsDisplay();
}

void PageControl::draw(gfx::Canvas& canvas) {
  // Nothing is drawn with no pages, or with a single page when hidesForSingle_ is set.
  if (pages_ == 0 || (pages_ == 1 && hidesForSingle_)) return;
  // Example: 3 pages take 3×7 + 2×9 = 39 points, so in a 320-wide frame the first dot starts at x
  // 140.5.
  float total = pages_ * kDot + (pages_ - 1) * kSpacing;
  float x = (frame().width() - total) / 2;
  float y = (frame().height() - kDot) / 2;
  for (int i = 0; i < pages_; ++i) {
    canvas.fillEllipse({x + i * (kDot + kSpacing), y, kDot, kDot}, i == current_ ? currentColor_ : dotColor_);
  }
}

void PageControl::dumpFields(base::Value::Dict& node) const {
  Control::dumpFields(node);
  node.set("currentPage", current_);
  node.set("numberOfPages", pages_);
}

}  // namespace ui
