#pragma once
// Operations added to every view: geometry shortcuts, subview clearing, shadows and corners,
// a shake, a busy indicator and a recursive search. They work only on the view given.

#include <functional>
#include <memory>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ViewAddition {

// The busy indicator's tag.
constexpr int kActivityIndicatorTag = 10009;

float left(const ui::View& v);
void setLeft(ui::View& v, float x);
float top(const ui::View& v);
void setTop(ui::View& v, float y);
float right(const ui::View& v);
void setRight(ui::View& v, float right);      // x = right - width
float bottom(const ui::View& v);
void setBottom(ui::View& v, float bottom);    // y = bottom - height
float centerX(const ui::View& v);
void setCenterX(ui::View& v, float x);
float centerY(const ui::View& v);
void setCenterY(ui::View& v, float y);
float width(const ui::View& v);
void setWidth(ui::View& v, float w);
float height(const ui::View& v);
void setHeight(ui::View& v, float h);
gfx::Point origin(const ui::View& v);
void setOrigin(ui::View& v, gfx::Point p);
gfx::Size size(const ui::View& v);
void setSize(ui::View& v, gfx::Size s);

// Removes the subviews one at a time, always the last; image views lose their image first.
void removeAllSubviews(ui::View& v);

void hideShadow(ui::View& v);
// Shadow colour, offset, radius and opacity, then the shadow path: the layer's bounds.
void shadowColor(ui::View& v, gfx::Color color, gfx::Size offset, float radius, float opacity);
// Clips to the bounds, then corner radius, border width and colour.
void cornerRadius(ui::View& v, float radius, float borderWidth, gfx::Color borderColor);
// The shadow as above, then corners and border, without clipping.
void shadowColor(ui::View& v, gfx::Color color, gfx::Size offset, float radius, float opacity, float cornerRadius,
                 float borderWidth, gfx::Color borderColor);

// A 0.5 s key-frame shake of the position around the current centre (key "TextAnim").
void shake(ui::View& v);
void doHide(ui::View& v);

// A large white indicator centred on the view's own `center` value, tag 10009, spinning.
void addCustomActivityIndicator(ui::View& v);
void removeCustomActivityIndicator(ui::View& v);

// For each direct subview in order: when `test` answers true, the result is the search of
// that subview's own subviews (whatever it finds, even nothing); when it set `stop`, the
// result is that subview; otherwise the search goes on. Nothing when the subviews run out.
using FindTest = std::function<bool(const std::shared_ptr<ui::View>& subview, bool& stop)>;
std::shared_ptr<ui::View> findViewRecursively(const ui::View& v, const FindTest& test);

// Shows `text` as a toast (see TNRootViewController::showNotice).
void showNotice(const ui::View& v, const std::string& text);

}  // namespace ViewAddition
