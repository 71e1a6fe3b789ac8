/*
 * Builds and draws a navigation bar from whichever item it is shown. showItem stores the top item,
 * the item below it and the back callback, and hooks the item's change handler so that any later
 * edit to it calls rebuild. rebuild drops the old left, right and title views and makes new ones
 * from the item: its left bar button item or else a back button titled from the lower item, its
 * right item, and its title view or a bold label. layoutSubviews centres each view vertically,
 * pins the side views at the margins and centres the title. draw fills the bar or draws its image,
 * stretched up under the status bar.
 */
#include "ui/NavigationBar.h"

#include "gfx/Canvas.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Toolbar.h"

namespace ui {

namespace {
// Horizontal gap in points between the bar's edges and the left and right views.
constexpr float kMargin = 8;
}

// A function-local static, so there is one Appearance for the process. Only the constructor reads
// it, so a change affects bars created afterwards and not existing ones.
NavigationBar::Appearance& NavigationBar::appearance() {
  static Appearance shared;
  return shared;
}

NavigationBar::NavigationBar(gfx::Rect frame) : View(frame) {
  const Appearance& a = appearance();
  barTint_ = a.barTintColor;
  // Without an appearance tint, tint_ keeps its default from the header.
  if (a.tintColor) tint_ = *a.tintColor;
  background_ = a.backgroundImage;
}

void NavigationBar::setBarTintColor(std::optional<gfx::Color> c) {
  // Two empty optionals, or the same colour, count as equal and skip the repaint.
  if (c == barTint_) return;
  barTint_ = c;
  setNeedsDisplay();
}

void NavigationBar::setTintColor(gfx::Color c) {
  if (c == tint_) return;
  tint_ = c;
  // The tint is copied into the back button and the bar item views when they are made, so a new
  // tint needs a rebuild and not just a repaint.
  rebuild();
}

void NavigationBar::setBackgroundImage(gfx::ImagePtr image) {
  background_ = std::move(image);
  setNeedsDisplay();
}

// Style 0 gives the light fill, and any other value gives black. The title label's colour is
// picked in rebuild, so this call repaints only the fill.
void NavigationBar::setBarStyle(int style) {
  barStyle_ = style;
  setNeedsDisplay();
}

void NavigationBar::showItem(std::shared_ptr<NavigationItem> item, std::shared_ptr<NavigationItem> backItem,
                             std::function<void()> onBack) {
  // Clears the handler of an item that is no longer shown, so its edits stop rebuilding this bar.
  // The same item is kept because it is hooked again below.
  if (item_ && item_ != item) item_->setChangeHandler(nullptr);
  item_ = std::move(item);
  backItem_ = std::move(backItem);
  onBack_ = std::move(onBack);
  if (item_) {
    // The handler captures a weak pointer so that the item does not keep the bar alive. The cast
    // is valid because this object is a NavigationBar.
    std::weak_ptr<View> weak = weak_from_this();
    item_->setChangeHandler([weak] {
      if (auto self = std::static_pointer_cast<NavigationBar>(weak.lock())) self->rebuild();
    });
  }
  rebuild();
}

void NavigationBar::rebuild() {
  // An old view is detached only if it is still this bar's child, since a title view belongs to
  // the item and may have been moved elsewhere. Then the pointer is cleared.
  for (auto* v : {&left_, &right_, &titleView_}) {
    if (*v && (*v)->superviewPtr() == this) (*v)->removeFromSuperview();
    v->reset();
  }
  if (item_) {
    if (item_->leftBarButtonItem()) {
      left_ = makeBarItemView(item_->leftBarButtonItem(), tint_);
    } else if (backItem_ && !item_->hidesBackButton()) {
      auto back = std::make_shared<Button>();
      back->setTitle("‹ " + (backItem_->title().empty() ? std::string("Back") : backItem_->title()));
      back->setTitleColor(tint_);
      back->titleLabel().setFont(gfx::Font::systemFont(17));
      // The width is the fitted width plus 4 points. The height is fixed at 44 to fill the bar.
      gfx::Size s = back->sizeThatFits({});
      back->setFrame({0, 0, s.width + 4, 44});
      // The button captures a copy of the callback and not the bar, so it holds no pointer back to
      // this bar.
      auto fn = onBack_;
      back->addTarget([fn] {
        if (fn) fn();
      }, ControlEvent::TouchUpInside);
      left_ = back;
    }
    if (item_->rightBarButtonItem()) right_ = makeBarItemView(item_->rightBarButtonItem(), tint_);
    if (item_->titleView()) {
      titleView_ = item_->titleView();
    } else if (!item_->title().empty()) {
      auto label = std::make_shared<Label>();
      label->setText(item_->title());
      label->setFont(gfx::Font::boldSystemFont(17));
      // The title colour follows barStyle_ as it is at build time.
      label->setTextColor(barStyle_ == 0 ? gfx::Color::black() : gfx::Color::white());
      label->sizeToFit();
      titleView_ = label;
    }
  }
  // The title is added first, so the left and right views sit above it where they overlap.
  for (auto* v : {&titleView_, &left_, &right_})
    if (*v) addSubview(*v);
  layoutSubviews();
  setNeedsDisplay();
}

void NavigationBar::layoutSubviews() {
  float w = frame().width(), h = frame().height();
  // Keeps the view's size and centres it vertically. Example: bar height 44 and view height 30
  // give y 7.
  auto place = [h](const std::shared_ptr<View>& v, float x) {
    gfx::Rect f = v->frame();
    v->setFrame({x, (h - f.height()) / 2, f.width(), f.height()});
  };
  if (left_) place(left_, kMargin);
  // Example: bar width 320 and a 50-wide right view give x = 320 - 8 - 50 = 262.
  if (right_) place(right_, w - kMargin - right_->frame().width());
  // Centred on the full bar width, whatever the widths of the side views.
  if (titleView_) place(titleView_, (w - titleView_->frame().width()) / 2);
}

void NavigationBar::dumpFields(base::Value::Dict& node) const {
  node.set("image", background_ ? base::Value(background_->name()) : base::Value());
}

// A bar at y 20 gets b = (0, -20, w, 64), which covers the status bar area. A bar at y 0 or above
// the screen does not extend.
void NavigationBar::draw(gfx::Canvas& canvas) {
  // The bar's background reaches up under the status bar.
  float top = std::max(0.0f, frame().y());
  gfx::Rect b(0, -top, frame().width(), frame().height() + top);
  if (background_) {
    canvas.drawImage(*background_, b);
    // An image replaces both the fill and the bottom hairline.
    return;
  }
  // An explicit bar tint wins over the style.
  gfx::Color fill = barTint_ ? *barTint_ : barStyle_ == 0 ? gfx::Color::fromHex(0xF7F7F7) : gfx::Color::black();
  canvas.fillRect(b, fill);
  // A 0.5-point line along the bottom of the extended rect.
  canvas.fillRect({0, b.maxY() - 0.5f, b.width(), 0.5f}, gfx::Color::fromWhite(0, 0.3f));
}

}  // namespace ui
