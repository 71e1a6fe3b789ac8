/*
 * Adds free functions to any view. Frame shortcuts read the frame, change one part and write it
 * back. There are also helpers for shadows, corners, a shake animation, a tagged busy indicator
 * and a search of subviews.
 */
#include "extendUI/ViewAddition.h"

#include "kit/Toast.h"
#include "ui/ActivityIndicator.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"

namespace ViewAddition {

float left(const ui::View& v) { return v.frame().x(); }
float top(const ui::View& v) { return v.frame().y(); }
// x 10 and width 50 give a right edge of 60.
float right(const ui::View& v) { return v.frame().x() + v.frame().width(); }
float bottom(const ui::View& v) { return v.frame().y() + v.frame().height(); }
float centerX(const ui::View& v) { return v.center().x; }
float centerY(const ui::View& v) { return v.center().y; }
float width(const ui::View& v) { return v.frame().width(); }
float height(const ui::View& v) { return v.frame().height(); }
gfx::Point origin(const ui::View& v) { return v.frame().origin; }
gfx::Size size(const ui::View& v) { return v.frame().size; }

void setLeft(ui::View& v, float x) {
  gfx::Rect f = v.frame();
  f.origin.x = x;
  v.setFrame(f);
}

void setTop(ui::View& v, float y) {
  gfx::Rect f = v.frame();
  f.origin.y = y;
  v.setFrame(f);
}

// Keeps the width and moves the origin: right 60 with width 50 sets x to 10.
void setRight(ui::View& v, float right) { setLeft(v, right - v.frame().width()); }
void setBottom(ui::View& v, float bottom) { setTop(v, bottom - v.frame().height()); }
void setCenterX(ui::View& v, float x) { v.setCenter({x, v.center().y}); }
void setCenterY(ui::View& v, float y) { v.setCenter({v.center().x, y}); }

void setWidth(ui::View& v, float w) {
  gfx::Rect f = v.frame();
  f.size.width = w;
  v.setFrame(f);
}

void setHeight(ui::View& v, float h) {
  gfx::Rect f = v.frame();
  f.size.height = h;
  v.setFrame(f);
}

void setOrigin(ui::View& v, gfx::Point p) {
  gfx::Rect f = v.frame();
  f.origin = p;
  v.setFrame(f);
}

void setSize(ui::View& v, gfx::Size s) {
  gfx::Rect f = v.frame();
  f.size = s;
  v.setFrame(f);
}

// The subview list is read again on each pass, so the loop ends only because removeFromSuperview
// shrinks it.
void removeAllSubviews(ui::View& v) {
  while (!v.subviews().empty()) {
    std::shared_ptr<ui::View> last = v.subviews().back();
    // The image is dropped before removal, so the view no longer holds it.
    if (auto image = std::dynamic_pointer_cast<ui::ImageView>(last)) image->setImage(nullptr);
    last->removeFromSuperview();
  }
}

void hideShadow(ui::View& v) { v.layer().setShadowColor(gfx::Color::clear()); }

void shadowColor(ui::View& v, gfx::Color color, gfx::Size offset, float radius, float opacity) {
  ui::Layer& layer = v.layer();
  layer.setShadowColor(color);
  layer.setShadowOffset(offset);
  layer.setShadowRadius(radius);
  layer.setShadowOpacity(opacity);
  // The path is the bounds at the time of the call; a later resize does not update it.
  layer.setShadowPath(v.bounds());
}

void cornerRadius(ui::View& v, float radius, float borderWidth, gfx::Color borderColor) {
  ui::Layer& layer = v.layer();
  layer.setMasksToBounds(true);
  layer.setCornerRadius(radius);
  layer.setBorderWidth(borderWidth);
  layer.setBorderColor(borderColor);
}

// Leaves masksToBounds unset, so the shadow outside the bounds stays visible.
void shadowColor(ui::View& v, gfx::Color color, gfx::Size offset, float radius, float opacity, float corner,
                 float borderWidth, gfx::Color borderColor) {
  shadowColor(v, color, offset, radius, opacity);
  ui::Layer& layer = v.layer();
  layer.setCornerRadius(corner);
  layer.setBorderWidth(borderWidth);
  layer.setBorderColor(borderColor);
}

void shake(ui::View& v) {
  const gfx::Point c = v.center();
  ui::KeyframeAnimation anim;
  anim.duration = 0.5;
  // Steps 0 to 9 give step % 3 = 0,1,2,0,1,2,0,1,2,0, that is dx 0,-5,5,0,-5,5,0,-5,5,0.
  for (int step = 0; step < 10; ++step) {
    // Centre, left, right, repeated three times, ending at the centre.
    float dx = step % 3 == 1 ? -5.f : step % 3 == 2 ? 5.f : 0.f;
    anim.values.push_back({c.x + dx, c.y});
    // Key times run 0.1, 0.2 … 1.0, so the last frame falls at the end of the 0.5 s.
    anim.keyTimes.push_back((step + 1) / 10.0);
  }
  v.layer().addAnimation(std::move(anim), "TextAnim");
}

void doHide(ui::View& v) { v.setHidden(true); }

void addCustomActivityIndicator(ui::View& v) {
  auto indicator = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::WhiteLarge);
  indicator->setTag(kActivityIndicatorTag);
  indicator->setCenter(v.center());
  v.addSubview(indicator);
  indicator->startAnimating();
}

void removeCustomActivityIndicator(ui::View& v) {
  std::shared_ptr<ui::View> found = v.viewWithTag(kActivityIndicatorTag);
  // viewWithTag may match the view itself when it carries the tag; the view is never removed from
  // its own parent here.
  if (!found || found.get() == &v) return;
  if (auto indicator = std::dynamic_pointer_cast<ui::ActivityIndicator>(found)) indicator->stopAnimating();
  found->removeFromSuperview();
}

std::shared_ptr<ui::View> findViewRecursively(const ui::View& v, const FindTest& test) {
  for (const std::shared_ptr<ui::View>& sub : v.subviews()) {
    bool stop = false;
    // Once the test answers true, the search returns the result of that subview's search, even
    // nothing, and skips the remaining siblings.
    if (test(sub, stop)) return findViewRecursively(*sub, test);
    if (stop) return sub;
  }
  return nullptr;
}

// The view is unused; the toast is shown without reference to it.
void showNotice(const ui::View&, const std::string& text) { kit::Toast::show(text); }

}  // namespace ViewAddition
