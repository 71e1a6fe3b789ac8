/*
 * The owner forwards its scroll events here. loadMoreScrollViewDidScroll places the footer at the
 * content's end and shows it while the user drags through the last screenful.
 * loadMoreScrollViewDidEndDragging tells the delegate to load, switches to Loading and animates a
 * bottom inset. loadMoreScrollViewDataSourceDidFinishedLoading removes the inset, goes back to
 * Normal and hides the footer.
 */
#include "common/WBLoadMoreTableFootView.h"

#include "base/Log.h"
#include "common/TNCommon.h"
#include "ui/Animation.h"

WBLoadMoreTableFootView::WBLoadMoreTableFootView(gfx::Rect frame) : ui::View(frame) {
  setAutoresizingMask(ui::Autoresizing::FlexibleWidth);

  _statusLabel = std::make_shared<ui::Label>(gfx::Rect{0, 20, frame.width(), 20});
  _statusLabel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  _statusLabel->setFont(gfx::Font::boldSystemFont(15));
  _statusLabel->setTextColor(TNCommon::colorWithHexValue(0x576C89, 1.0f));
  _statusLabel->setShadowColor(gfx::Color::fromWhite(0.9f, 1.0f));
  _statusLabel->setShadowOffset({0, 1});
  _statusLabel->setBackgroundColor(gfx::Color::clear());
  _statusLabel->setTextAlignment(gfx::TextAlign::Center);
  addSubview(_statusLabel);

  _activityView = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
  _activityView->setFrame({50, 20, 20, 20});
  _activityView->setHidesWhenStopped(true);
  addSubview(_activityView);

  // The footer starts hidden in Normal. Only a drag near the end shows it.
  setHidden(true);
  setState(Normal);
}

void WBLoadMoreTableFootView::setState(int state) {
  // Loading keeps the label visible and starts the spinner. A value other than Normal or Loading
  // changes no subview and is only stored.
  if (state == Loading) {
    _statusLabel->setText(base::localizedString("正在加载"));
    _activityView->startAnimating();
  } else if (state == Normal) {
    _statusLabel->setText(base::localizedString("加载更多..."));
    _statusLabel->setHidden(false);
    _activityView->stopAnimating();
  }
  _state = state;
}

bool WBLoadMoreTableFootView::delegateIsLoading() {
  auto d = delegate();
  // With no delegate, nothing counts as loading.
  return d && d->loadMoreTableFooterDataSourceIsLoading(*this);
}

void WBLoadMoreTableFootView::loadMoreScrollViewDidScroll(ui::ScrollView& scrollView) {
  const float y = scrollView.contentOffset().y;
  const float C = scrollView.contentSize().height;
  const float F = scrollView.frame().height();
  if (!(y > 0)) return;
  if (_state == Loading) return;
  if (!scrollView.isDragging()) return;
  const bool loading = delegateIsLoading();
  // The footer shows while y is between C − F and C. With C = 1000 and F = 480, an offset of 600
  // shows it and 1000 does not. It is placed at y = C, just under the last row.
  if (_state == Normal && y < C && y > C - F && !loading) {
    setFrame({0, C, frame().width(), frame().height()});
    setHidden(false);
  }
  // Any bottom inset still set is cleared while dragging outside Loading.
  if (scrollView.contentInset().bottom != 0) scrollView.setContentInset({0, 0, 0, 0});
}

void WBLoadMoreTableFootView::loadMoreScrollViewDidEndDragging(ui::ScrollView& scrollView) {
  const bool loading = delegateIsLoading();
  const float y = scrollView.contentOffset().y;
  const float C = scrollView.contentSize().height;
  const float F = scrollView.frame().height();
  // The trigger needs y > C − F with no upper bound. With C = 1000 and F = 480, any offset above
  // 520 triggers.
  if (!(y > 0 && y > C - F && !loading)) return;
  // The delegate is told before the state becomes Loading.
  if (auto d = delegate()) d->loadMoreTableFooterDidTriggerRefresh(*this);
  setState(Loading);
  ui::animate(kInsetAnimationSeconds, [&scrollView] { scrollView.setContentInset({0, 0, kLoadingInset, 0}); });
}

void WBLoadMoreTableFootView::loadMoreScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
  // Removes the 60-point inset set at trigger time. The footer is then hidden until the next drag
  // near the end.
  ui::animate(kInsetAnimationSeconds, [&scrollView] { scrollView.setContentInset({0, 0, 0, 0}); });
  setState(Normal);
  setHidden(true);
}
