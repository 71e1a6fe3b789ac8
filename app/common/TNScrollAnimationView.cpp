/*
 * Runs the home carousel. viewDidLoad builds a black head view that holds a paging strip, then
 * starts a repeating timer. startAnimationWihtImgArray swaps in the item list and rebuilds one
 * page per item through makePage. Each page is tagged 100 + its index, so dmAction can map a tap
 * back to its item. Every kPagingInterval the timer calls autoChangePage, which moves the page
 * control and the strip offset together. When the user drags, scrollViewDidEndDragging sets the
 * page control again from the offset.
 */
#include "common/TNScrollAnimationView.h"

#include <cmath>

#include "common/TNCommon.h"
#include "core/OnlineImageView/OnlineImageView.h"
#include "extendUI/ViewAddition.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

TNScrollAnimationView::TNScrollAnimationView() = default;

TNScrollAnimationView::~TNScrollAnimationView() {
  // The timer holds only a weak reference; stop it so it does not outlive its screen.
  if (_timer) _timer->invalidate();
}

void TNScrollAnimationView::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  // The list starts empty rather than null, so dmAction and dmImgArray() have a list to read
  // before any items arrive.
  dmImgArray_ = std::make_shared<DmList>();

  headView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, kWidth, kHeight});
  headView_->setBackgroundColor(gfx::Color::black());

  // The indicator's top is at y = kHeight, the strip's bottom edge. It joins headView_ only in
  // startAnimationWihtImgArray.
  pageCtr_ = std::make_shared<ui::PageControl>(gfx::Rect{100, kHeight, 120, 20});

  scrollview_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, kWidth, kHeight});
  scrollview_->setPagingEnabled(true);
  // The scroll view keeps a weak delegate. shared_from_this() requires this controller to be owned
  // by a shared_ptr by the time the view loads.
  scrollview_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(
      std::dynamic_pointer_cast<TNScrollAnimationView>(shared_from_this())));
  scrollview_->setShowsVerticalScrollIndicator(false);
  scrollview_->setShowsHorizontalScrollIndicator(false);

  headView_->addSubview(scrollview_);
  view()->addSubview(headView_);
  startTimer();
}

void TNScrollAnimationView::startTimer() {
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The timer repeats, and its closure captures only a weak pointer. Each tick does nothing once
  // the screen has been released.
  _timer = base::Timer::scheduled(kPagingInterval, true, [weak](base::Timer&) {
    if (auto self = std::static_pointer_cast<TNScrollAnimationView>(weak.lock())) self->autoChangePage();
  });
}

void TNScrollAnimationView::startAnimationWihtImgArray(DmListRef items, TNAnimationBlock block) {
  view();  // the strip exists from here on
  // A null list becomes an empty one. Then n is 0, the content width is 0 and the indicator has no
  // pages.
  dmImgArray_ = items ? std::move(items) : std::make_shared<DmList>();
  animationBlock_ = std::move(block);

  // This clears the pages of an earlier call, so calling again with a new list replaces the pages
  // instead of stacking them.
  ViewAddition::removeAllSubviews(*scrollview_);
  const int n = static_cast<int>(dmImgArray_->size());
  // The content is n pages of 320 points side by side. For example, 3 items give a width of 960.
  scrollview_->setContentSize({kWidth * static_cast<float>(n), kHeight});
  for (int i = 0; i < n; ++i) scrollview_->addSubview(makePage(i, *(*dmImgArray_)[static_cast<size_t>(i)]));

  pageCtr_->setNumberOfPages(n);
  headView_->addSubview(pageCtr_);
}

std::shared_ptr<ui::View> TNScrollAnimationView::makePage(int index, const DmItem& item) {
  auto page = std::make_shared<ui::ImageView>(gfx::Rect{kWidth * static_cast<float>(index), 0, kWidth, kHeight});
  page->setUserInteractionEnabled(true);
  // The tag encodes the index for dmAction. The third item (index 2) gets tag 102.
  page->setTag(kPageTagBase + index);
  // An item without a picture address loads from an empty string.
  setOnlineImage(page, item.img().value_or(""));

  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  page->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& tap) {
    auto self = std::static_pointer_cast<TNScrollAnimationView>(weak.lock());
    if (self && tap.view()) self->dmAction(*tap.view());
  }));

  // The band starts at y = 95.5 and is 40 tall, so it ends at 135.5, the page's bottom edge.
  auto band = TNCommon::addBackView({0, 95.5f, kWidth, 40}, gfx::Color::black());
  band->setAlpha(0.5f);
  auto title = TNCommon::addLabel({10, 95.5f, 300, 40}, item.title(), gfx::Color::white(), gfx::Font::boldSystemFont(20));
  title->setTextAlignment(gfx::TextAlign::Center);
  page->addSubview(band);
  page->addSubview(title);
  return page;
}

void TNScrollAnimationView::autoChangePage() {
  if (!pageCtr_) return;
  const int p = pageCtr_->currentPage();
  const int n = pageCtr_->numberOfPages();
  // With 3 pages: page 0 goes to 1 at x 320, page 1 goes to 2 at x 640, both animated. Page 2 goes
  // back to 0 at x 0 with no animation. With 0 pages the test fails and the strip stays at 0.
  if (p < n - 1) {
    pageCtr_->setCurrentPage(p + 1);
    scrollview_->setContentOffset({kWidth * static_cast<float>(p + 1), 0}, true);
  } else {
    pageCtr_->setCurrentPage(0);
    scrollview_->setContentOffset({0, 0}, false);
  }
}

void TNScrollAnimationView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  // The page is the offset divided by the truncated width: an offset of 640 with width 320 gives
  // page 2. A zero width returns early, which avoids dividing by zero.
  const float w = std::trunc(view()->frame().width());
  if (w <= 0) return;
  pageCtr_->setCurrentPage(static_cast<int>(scrollView.contentOffset().x / w));
}

void TNScrollAnimationView::dmAction(ui::View& page) {
  const int index = page.tag() - kPageTagBase;
  // The tag is checked against the list as it is now. A list that has shrunk since the pages were
  // built makes out-of-range taps do nothing.
  if (!dmImgArray_ || index < 0 || index >= static_cast<int>(dmImgArray_->size())) return;
  if (animationBlock_) animationBlock_((*dmImgArray_)[static_cast<size_t>(index)]);
}
