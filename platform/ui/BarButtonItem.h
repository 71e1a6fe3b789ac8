#pragma once
// An item of a toolbar or navigation bar: a title with a style, a flexible or fixed space,
// or a custom view. Not a view itself; the bar builds a button for it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Image.h"

namespace ui {

class View;

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };
enum class BarButtonSystemItem { FlexibleSpace, FixedSpace };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
  BarButtonItem(std::string title, BarButtonItemStyle style, std::function<void()> action);
  BarButtonItem(gfx::ImagePtr image, BarButtonItemStyle style, std::function<void()> action);
  explicit BarButtonItem(BarButtonSystemItem system, std::function<void()> action = nullptr);
  explicit BarButtonItem(std::shared_ptr<View> customView);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  gfx::ImagePtr image() const { return image_; }
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle style);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  const std::function<void()>& action() const { return action_; }
  void setAction(std::function<void()> action) { action_ = std::move(action); }
  const std::shared_ptr<View>& customView() const { return customView_; }
  bool isFlexibleSpace() const { return system_ && *system_ == BarButtonSystemItem::FlexibleSpace; }
  bool isSpace() const { return system_.has_value(); }
  float width() const { return width_; }   // fixed space width, or 0: as the title needs
  void setWidth(float w) { width_ = w; }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  // Runs the action (the bar calls it on a tap).
  void trigger() const;

  // The bar that shows the item rebuilds its buttons when the item changes.
  void setChangeHandler(std::function<void()> fn) { onChange_ = std::move(fn); }

private:
  void changed() const;

  std::string title_;
  gfx::ImagePtr image_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  std::optional<BarButtonSystemItem> system_;
  std::shared_ptr<View> customView_;
  std::function<void()> action_;
  bool enabled_ = true;
  float width_ = 0;
  int tag_ = 0;
  std::function<void()> onChange_;
};

}  // namespace ui
