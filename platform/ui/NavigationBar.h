#pragma once
// The bar of a navigation stack (320 x 44 under the status bar): the top item's title view
// (or title) centred, its left item (or a back button when the stack is deeper than one and
// the item has no left item) and its right item. Tint and background image; a shared
// appearance gives the tint of new bars.

#include <functional>
#include <memory>
#include <optional>

#include "gfx/Image.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"

namespace ui {

class NavigationBar : public View {
public:
  explicit NavigationBar(gfx::Rect frame = {});
  std::string className() const override { return "NavigationBar"; }

  // The shared appearance: bars created later start with these.
  struct Appearance {
    std::optional<gfx::Color> barTintColor;
    std::optional<gfx::Color> tintColor;
    gfx::ImagePtr backgroundImage;
  };
  static Appearance& appearance();

  std::optional<gfx::Color> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<gfx::Color> c);
  gfx::Color tintColor() const { return tint_; }
  void setTintColor(gfx::Color c);
  gfx::ImagePtr backgroundImage() const { return background_; }
  void setBackgroundImage(gfx::ImagePtr image);
  int barStyle() const { return barStyle_; }
  void setBarStyle(int style);

  // Shows `item`; `backItem` (the item below it) gives the back button when the item has no
  // left item. `onBack` runs when the back button is tapped.
  void showItem(std::shared_ptr<NavigationItem> item, std::shared_ptr<NavigationItem> backItem, std::function<void()> onBack);
  const std::shared_ptr<NavigationItem>& topItem() const { return item_; }

  void layoutSubviews() override;
  // Adds "image": the background picture's name (null without one).
  void dumpFields(base::Value::Dict& node) const override;

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  void rebuild();

  std::optional<gfx::Color> barTint_;
  gfx::Color tint_ = gfx::Color::fromHex(0x007AFF);
  gfx::ImagePtr background_;
  int barStyle_ = 0;
  std::shared_ptr<NavigationItem> item_;
  std::shared_ptr<NavigationItem> backItem_;
  std::function<void()> onBack_;
  std::shared_ptr<View> left_, right_, titleView_;
};

}  // namespace ui
