#pragma once
// What a controller shows in the navigation bar while it is on top: a title (or a title
// view), left and right items. A change while shown updates the bar at once.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/BarButtonItem.h"

namespace ui {

class View;

class NavigationItem {
public:
  const std::string& title() const { return title_; }
  // Plain title. (Apps may replace this with their own title view; see setTitleView.)
  void setTitle(std::string title);
  const std::shared_ptr<View>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> view);
  const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  bool hidesBackButton() const { return hidesBack_; }
  void setHidesBackButton(bool on);

  // The bar showing this item listens here.
  void setChangeHandler(std::function<void()> fn) { onChange_ = std::move(fn); }

private:
  void changed() const {
    if (onChange_) onChange_();
  }
  std::string title_;
  std::shared_ptr<View> titleView_;
  std::shared_ptr<BarButtonItem> left_;
  std::shared_ptr<BarButtonItem> right_;
  bool hidesBack_ = false;
  std::function<void()> onChange_;
};

}  // namespace ui
