/*
 * Each setter compares with the stored value and asks for a redraw only when it changes. Drawing
 * and measuring both go through gfx text functions with the same font, line-break mode and line
 * count.
 */
#include "ui/Label.h"

#include "gfx/Canvas.h"

namespace ui {

Label::Label(gfx::Rect frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  setNeedsDisplay();
}
void Label::setFont(gfx::Font font) {
  if (font == font_) return;
  font_ = std::move(font);
  setNeedsDisplay();
}
void Label::setTextColor(gfx::Color c) {
  if (c == textColor_) return;
  textColor_ = c;
  setNeedsDisplay();
}
void Label::setTextAlignment(gfx::TextAlign a) {
  if (a == alignment_) return;
  alignment_ = a;
  setNeedsDisplay();
}
void Label::setNumberOfLines(int n) {
  if (n == numberOfLines_) return;
  // A negative count is stored as 0, the as-many-as-fit setting.
  numberOfLines_ = n < 0 ? 0 : n;
  setNeedsDisplay();
}
void Label::setLineBreakMode(gfx::LineBreak mode) {
  if (mode == lineBreak_) return;
  lineBreak_ = mode;
  setNeedsDisplay();
}
void Label::setShadowColor(std::optional<gfx::Color> c) {
  if (c == shadowColor_) return;
  shadowColor_ = c;
  setNeedsDisplay();
}
void Label::setShadowOffset(gfx::Size s) {
  if (s == shadowOffset_) return;
  shadowOffset_ = s;
  setNeedsDisplay();
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
  // sizeToFit on a one-line label measures without a width limit, as the platform does.
  gfx::Size constraint = numberOfLines_ == 1 ? gfx::Size{0, 0} : gfx::Size{size.width, 0};
  // Only the width of the given size is passed on; its height is never used.
  return gfx::measureText(text_, font_, constraint, lineBreak_, numberOfLines_);
}

gfx::TextStyle Label::textStyle() const {
  gfx::TextStyle style;
  style.font = font_;
  style.color = textColor_;
  style.align = alignment_;
  style.lineBreak = lineBreak_;
  style.numberOfLines = numberOfLines_;
  // A shadow is drawn only when a colour is set and isn't fully transparent, with no blur.
  if (shadowColor_ && shadowColor_->a > 0) style.shadow = gfx::TextShadow{*shadowColor_, shadowOffset_, 0};
  style.verticalAlign = gfx::VerticalAlign::Center;
  return style;
}

void Label::draw(gfx::Canvas& canvas) {
  // Empty text draws nothing.
  if (text_.empty()) return;
  gfx::Rect box(0, 0, frame().width(), frame().height());
  canvas.drawText(text_, box, textStyle());
}

// Only these four fields go into the dump; alignment, line break and shadow are left out.
void Label::dumpFields(base::Value::Dict& node) const {
  node.set("text", text_);
  node.set("font", font_.description());
  node.set("textColor", textColor_.hexString());
  node.set("numberOfLines", numberOfLines_);
}

}  // namespace ui
