/*
 * Turns a toolbar's bar items into views and lays them out left to right. rebuild drops the old
 * views, makes a button or takes the custom view for each item, and keeps a null entry for each
 * space so itemViews_ stays index-aligned with items_. layoutSubviews then shares the width left
 * after fixed items and gaps among the flexible spaces. draw fills the bar from the tint or the
 * style.
 */
#include "ui/Toolbar.h"

#include "gfx/Canvas.h"
#include "ui/Button.h"

namespace ui {

namespace {
// The margin at each end of the bar.
constexpr float kEdge = 8;
// The gap between neighbouring entries, counted for spaces too.
constexpr float kGap = 10;
}  // namespace

std::shared_ptr<View> makeBarItemView(const std::shared_ptr<BarButtonItem>& item, gfx::Color tint) {
  // A custom view is used as it is, keeping its own size.
  if (item->customView()) return item->customView();
  auto button = std::make_shared<Button>();
  if (item->image()) button->setImage(item->image());
  button->setTitle(item->title());
  button->setTitleColor(tint);
  button->setTitleColor(tint.withAlpha(0.35f), ControlState::Disabled);
  bool done = item->style() == BarButtonItemStyle::Done;
  button->titleLabel().setFont(done ? gfx::Font::boldSystemFont(17) : gfx::Font::systemFont(17));
  button->setEnabled(item->isEnabled());
  // The button holds the item weakly, so a tap after the item is gone does nothing.
  std::weak_ptr<BarButtonItem> weak = item;
  button->addTarget([weak] {
    if (auto i = weak.lock()) i->trigger();
  }, ControlEvent::TouchUpInside);
  gfx::Size s = button->sizeThatFits({});
  // The width is the fitted width plus 4, but at least 30, with height 44. A fitted width of 22
  // gives 30; a fitted width of 40 gives 44.
  button->setFrame({0, 0, std::max(s.width + 4, 30.0f), 44});
  return button;
}

Toolbar::Toolbar(gfx::Rect frame) : View(frame) {}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  items_ = std::move(items);
  rebuild();
}

void Toolbar::setBarStyle(int style) {
  if (style == barStyle_) return;
  barStyle_ = style;
  rebuild();
}

void Toolbar::setBarTintColor(std::optional<gfx::Color> c) {
  barTint_ = c;
  setNeedsDisplay();
}

std::shared_ptr<View> Toolbar::viewForItem(const BarButtonItem* item) const {
  // Spaces have null views, so asking about a space gives nullptr.
  for (size_t i = 0; i < items_.size() && i < itemViews_.size(); ++i)
    if (items_[i].get() == item) return itemViews_[i];
  return nullptr;
}

void Toolbar::rebuild() {
  for (auto& v : itemViews_)
    if (v) v->removeFromSuperview();
  itemViews_.clear();
  gfx::Color tint = barStyle_ == 0 ? gfx::Color::fromHex(0x007AFF) : gfx::Color::white();
  std::weak_ptr<View> weak = weak_from_this();
  for (auto& item : items_) {
    // The handler is set again on every rebuild, so any later change to an item rebuilds the whole
    // bar. The toolbar is captured weakly, so items do not keep it alive.
    item->setChangeHandler([weak] {
      if (auto self = std::static_pointer_cast<Toolbar>(weak.lock())) self->rebuild();
    });
    if (item->isSpace()) {
      itemViews_.push_back(nullptr);
      continue;
    }
    auto v = makeBarItemView(item, tint);
    itemViews_.push_back(v);
    addSubview(v);
  }
  layoutSubviews();
  setNeedsDisplay();
}

void Toolbar::layoutSubviews() {
  float h = frame().height();
  float fixed = 0;
  int flexible = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->isFlexibleSpace())
      ++flexible;
    else if (items_[i]->isSpace())
      fixed += items_[i]->width();
    else if (itemViews_[i])
      fixed += itemViews_[i]->frame().width();
  }
  float gaps = items_.empty() ? 0 : kGap * static_cast<float>(items_.size() - 1);
  // Worked example: width 320 with buttons 44 and 60 around one flexible space. Gaps are 20 and
  // fixed is 104, so spare is 320 − 16 − 104 − 20 = 180. The first button goes at 8, the second at
  // 252, and the row ends at 312, the right margin. Spare is clamped to 0, so a crowded bar
  // overflows instead of going negative.
  float spare = std::max(0.0f, frame().width() - 2 * kEdge - fixed - gaps);
  float flex = flexible ? spare / static_cast<float>(flexible) : 0;
  float x = kEdge;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->isFlexibleSpace()) {
      x += flex + kGap;
    } else if (items_[i]->isSpace()) {
      x += items_[i]->width() + kGap;
    } else if (auto& v = itemViews_[i]) {
      gfx::Rect f = v->frame();
      // Buttons and custom views are centred vertically in the bar.
      v->setFrame({x, (h - f.height()) / 2, f.width(), f.height()});
      x += f.width() + kGap;
    }
  }
}

void Toolbar::draw(gfx::Canvas& canvas) {
  gfx::Rect b(0, 0, frame().width(), frame().height());
  // An explicit tint wins over the style. Any style other than 0 or 2 fills black.
  gfx::Color fill = barTint_ ? *barTint_
                    : barStyle_ == 0 ? gfx::Color::fromHex(0xF7F7F7, 0.97f)
                    : barStyle_ == 2 ? gfx::Color::fromWhite(0, 0.8f)
                                     : gfx::Color::black();
  canvas.fillRect(b, fill);
  // A hairline half a point high along the top edge, light on the default style and dark on the
  // others.
  canvas.fillRect({0, 0, b.width(), 0.5f}, gfx::Color::fromWhite(barStyle_ == 0 ? 0.7f : 0.2f));
}

}  // namespace ui
