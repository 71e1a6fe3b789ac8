#pragma once
// A row of dots, one per page, the current one highlighted.

#include "ui/Control.h"

namespace ui {

class PageControl : public Control {
public:
  explicit PageControl(gfx::Rect frame = {});
  std::string className() const override { return "PageControl"; }

  int numberOfPages() const { return pages_; }
  void setNumberOfPages(int n);   // negative counts as 0; clamps the current page
  int currentPage() const { return current_; }
  void setCurrentPage(int page);  // clamped to 0..pages-1
  bool hidesForSinglePage() const { return hidesForSingle_; }
  void setHidesForSinglePage(bool on);
  gfx::Color pageIndicatorTintColor() const { return dotColor_; }
  void setPageIndicatorTintColor(gfx::Color c);
  gfx::Color currentPageIndicatorTintColor() const { return currentColor_; }
  void setCurrentPageIndicatorTintColor(gfx::Color c);

  void dumpFields(base::Value::Dict& node) const override;

protected:
  void draw(gfx::Canvas& canvas) override;
  void didTapInside() override {}

private:
  int pages_ = 0;
  int current_ = 0;
  bool hidesForSingle_ = false;
  gfx::Color dotColor_ = gfx::Color::fromWhite(1, 0.35f);
  gfx::Color currentColor_ = gfx::Color::white();
};

}  // namespace ui
