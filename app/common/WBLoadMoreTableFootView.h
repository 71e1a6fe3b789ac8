#pragma once
// The load-more footer below the last row of a list. It lies inside the table's scrolling
// area (a subview, not the table's footer view), shows itself while the user drags past the
// end of the content, and tells its delegate to load when the finger is lifted there. While
// loading, a 60-point bottom inset keeps it visible under the last row.

#include <memory>

#include "common/WBLoadMoreTableFooterDelegate.h"
#include "ui/ActivityIndicator.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

class WBLoadMoreTableFootView : public ui::View {
public:
  enum State { Normal = 1, Loading = 2 };
  static constexpr float kLoadingInset = 60;
  static constexpr double kInsetAnimationSeconds = 0.1;

  explicit WBLoadMoreTableFootView(gfx::Rect frame);
  std::string className() const override { return "WBLoadMoreTableFootView"; }

  int state() const { return _state; }
  void setState(int state);

  // y: content offset, C: content height, F: the table's frame height.
  void loadMoreScrollViewDidScroll(ui::ScrollView& scrollView);
  void loadMoreScrollViewDidEndDragging(ui::ScrollView& scrollView);
  void loadMoreScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);

  std::shared_ptr<WBLoadMoreTableFooterDelegate> delegate() const { return _delegate.lock(); }
  void setDelegate(std::weak_ptr<WBLoadMoreTableFooterDelegate> delegate) { _delegate = std::move(delegate); }

  const std::shared_ptr<ui::Label>& statusLabel() const { return _statusLabel; }
  const std::shared_ptr<ui::ActivityIndicator>& activityView() const { return _activityView; }

private:
  bool delegateIsLoading();

  std::weak_ptr<WBLoadMoreTableFooterDelegate> _delegate;  // the owning screen; not owned
  int _state = Normal;
  std::shared_ptr<ui::Label> _statusLabel;
  std::shared_ptr<ui::ActivityIndicator> _activityView;
};
