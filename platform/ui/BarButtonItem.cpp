/*
 * Each setter stores a new value and calls the change handler only when the value really differs,
 * so the bar rebuilds only on real changes. trigger() runs the action unless the item is disabled.
 */
#include "ui/BarButtonItem.h"

namespace ui {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, std::function<void()> action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(gfx::ImagePtr image, BarButtonItemStyle style, std::function<void()> action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(BarButtonSystemItem system, std::function<void()> action)
    : system_(system), action_(std::move(action)) {}

// An item built from a custom view has no action, so trigger() does nothing for it.
BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

void BarButtonItem::changed() const {
  if (onChange_) onChange_();
}

void BarButtonItem::setTitle(std::string title) {
  // An equal value returns early and causes no rebuild.
  if (title == title_) return;
  title_ = std::move(title);
  changed();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
  if (style == style_) return;
  style_ = style;
  changed();
}

void BarButtonItem::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  changed();
}

void BarButtonItem::trigger() const {
  // A disabled item, or one with no action, does nothing.
  if (!enabled_ || !action_) return;
  auto action = action_;   // the action may replace itself
  action();
}

}  // namespace ui
