/*
 * Each setter stores its value and calls the change handler, which the bar showing this item uses
 * to rebuild. Title, title view and hides-back skip unchanged values. Left and right items always
 * notify and ignore their animated flag.
 */
#include "ui/NavigationItem.h"

namespace ui {

void NavigationItem::setTitle(std::string title) {
  if (title == title_) return;
  title_ = std::move(title);
  changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
  if (view == titleView_) return;
  titleView_ = std::move(view);
  changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  left_ = std::move(item);
  changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  right_ = std::move(item);
  changed();
}

void NavigationItem::setHidesBackButton(bool on) {
  if (on == hidesBack_) return;
  hidesBack_ = on;
  changed();
}

}  // namespace ui
