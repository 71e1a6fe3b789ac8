#pragma once
// A bar of items laid out left to right: titled items become buttons, flexible spaces share
// the leftover width, custom views keep their size. Bar style 0 default, 1 black, 2 black
// translucent (as the platform numbers them).

#include <memory>
#include <vector>

#include "ui/BarButtonItem.h"
#include "ui/View.h"

namespace ui {

class Button;

class Toolbar : public View {
public:
  explicit Toolbar(gfx::Rect frame = {});
  std::string className() const override { return "Toolbar"; }

  const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  int barStyle() const { return barStyle_; }
  void setBarStyle(int style);
  std::optional<gfx::Color> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<gfx::Color> c);
  // The view standing for `item` (its button or custom view), or nullptr.
  std::shared_ptr<View> viewForItem(const BarButtonItem* item) const;

  void layoutSubviews() override;

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  void rebuild();

  std::vector<std::shared_ptr<BarButtonItem>> items_;
  std::vector<std::shared_ptr<View>> itemViews_;
  int barStyle_ = 0;
  std::optional<gfx::Color> barTint_;
};

// A button standing for a titled bar item (used by Toolbar and NavigationBar).
std::shared_ptr<View> makeBarItemView(const std::shared_ptr<BarButtonItem>& item, gfx::Color tint);

}  // namespace ui
