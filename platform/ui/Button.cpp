/*
 * Keeps each per-state value in a map keyed by the ControlState bits; lookups fall back from the
 * exact state to Selected, then to Normal. Every setter and state change calls refresh(), which
 * pushes the current title, colour and shadow onto the title label and marks the button for
 * display. draw() paints the background and the image, dimmed when needed. layoutSubviews() places
 * the label within the title insets.
 */
#include "ui/Button.h"

#include "gfx/Canvas.h"

namespace ui {

// Example: with values for Normal and Selected only, Selected|Highlighted gives Selected's value.
// Highlighted alone gives Normal's. With nothing set, the result is nullopt.
template <class T>
std::optional<T> Button::PerState<T>::get(unsigned state) const {
  auto it = values.find(state);
  if (it != values.end()) return it->second;
  // Selected+highlighted falls back to selected, then to normal.
  if (state & ControlState::Selected) {
    it = values.find(ControlState::Selected);
    if (it != values.end()) return it->second;
  }
  it = values.find(ControlState::Normal);
  if (it != values.end()) return it->second;
  return std::nullopt;
}

// The label starts white, 15 pt, centred and middle-truncated; titleColorForState also defaults to
// white.
Button::Button(gfx::Rect frame) : Control(frame), titleLabel_(std::make_shared<Label>()) {
  titleLabel_->setFont(gfx::Font::systemFont(15));
  titleLabel_->setTextAlignment(gfx::TextAlign::Center);
  titleLabel_->setLineBreakMode(gfx::LineBreak::TruncateMiddle);
  titleLabel_->setTextColor(gfx::Color::white());
  addSubview(titleLabel_);
  // Lays the label out once with the initial frame.
  layoutSubviews();
}

template <class T>
static void setOrErase(std::map<unsigned, T>& m, unsigned state, std::optional<T> v) {
  if (v)
    m[state] = std::move(*v);
  else
    m.erase(state);
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
  setOrErase(titles_.values, state, std::move(title));
  refresh();
}
std::optional<std::string> Button::titleForState(unsigned state) const { return titles_.get(state); }

void Button::setTitleColor(std::optional<gfx::Color> color, unsigned state) {
  setOrErase(titleColors_.values, state, color);
  refresh();
}
// White is used when no colour is set, not even for Normal.
gfx::Color Button::titleColorForState(unsigned state) const { return titleColors_.get(state).value_or(gfx::Color::white()); }

void Button::setTitleShadowColor(std::optional<gfx::Color> color, unsigned state) {
  setOrErase(shadowColors_.values, state, color);
  refresh();
}
std::optional<gfx::Color> Button::titleShadowColorForState(unsigned state) const { return shadowColors_.get(state); }

void Button::setBackgroundImage(gfx::ImagePtr image, unsigned state) {
  // A null image erases the entry, the same as leaving it unset.
  setOrErase(backgrounds_.values, state, image ? std::optional<gfx::ImagePtr>(image) : std::nullopt);
  refresh();
}
gfx::ImagePtr Button::backgroundImageForState(unsigned state) const { return backgrounds_.get(state).value_or(nullptr); }

void Button::setImage(gfx::ImagePtr image, unsigned state) {
  setOrErase(images_.values, state, image ? std::optional<gfx::ImagePtr>(image) : std::nullopt);
  refresh();
}
gfx::ImagePtr Button::imageForState(unsigned state) const { return images_.get(state).value_or(nullptr); }

std::string Button::currentTitle() const { return titles_.get(state()).value_or(""); }

void Button::setTitleEdgeInsets(gfx::EdgeInsets insets) {
  titleInsets_ = insets;
  // The title insets change the label's frame directly; the image insets only affect draw(), so a
  // redraw is enough there.
  layoutSubviews();
}

void Button::setImageEdgeInsets(gfx::EdgeInsets insets) {
  imageInsets_ = insets;
  setNeedsDisplay();
}

void Button::setEnabled(bool on) {
  Control::setEnabled(on);
  refresh();
}
void Button::setSelected(bool on) {
  Control::setSelected(on);
  refresh();
}
void Button::setHighlighted(bool on) {
  Control::setHighlighted(on);
  refresh();
}

void Button::refresh() {
  unsigned s = state();
  titleLabel_->setText(currentTitle());
  titleLabel_->setTextColor(titleColorForState(s));
  titleLabel_->setShadowColor(titleShadowColorForState(s));
  setNeedsDisplay();
}

void Button::layoutSubviews() {
  gfx::Rect b(0, 0, frame().width(), frame().height());
  titleLabel_->setFrame(b.inset(titleInsets_));
}

gfx::Size Button::sizeThatFits(gfx::Size) const {
  // Measures the title on one line with unbounded width.
  gfx::Size t = gfx::measureText(currentTitle(), titleLabel_->font(), {0, 0}, gfx::LineBreak::Clip, 1);
  // Example: a 60x18 title with 4 points of inset on each side gives 68x26.
  gfx::Size size{t.width + titleInsets_.left + titleInsets_.right, t.height + titleInsets_.top + titleInsets_.bottom};
  // A background image only grows the size to its own size. An image adds its width beside the
  // title, so a 20x20 image turns 68x26 into 88x26.
  if (auto bg = currentBackgroundImage()) {
    size.width = std::max(size.width, bg->size().width);
    size.height = std::max(size.height, bg->size().height);
  }
  if (auto img = currentImage()) {
    size.width += img->size().width;
    size.height = std::max(size.height, img->size().height);
  }
  return size;
}

void Button::draw(gfx::Canvas& canvas) {
  gfx::Rect b(0, 0, frame().width(), frame().height());
  // A highlighted or disabled state without its own picture dims the normal one.
  unsigned s = state();
  float alpha = 1;
  // Highlighted without its own background or image dims to 0.6. Disabled without its own
  // background dims to 0.5 and takes precedence.
  if ((s & ControlState::Highlighted) && !backgrounds_.values.count(ControlState::Highlighted) &&
      !images_.values.count(ControlState::Highlighted))
    alpha = 0.6f;
  if ((s & ControlState::Disabled) && !backgrounds_.values.count(ControlState::Disabled)) alpha = 0.5f;
  if (auto bg = currentBackgroundImage()) canvas.drawImage(*bg, b, alpha);
  if (auto img = currentImage()) {
    gfx::Rect box = b.inset(imageInsets_);
    gfx::Size is = img->size();
    bool hasTitle = !currentTitle().empty();
    // With a title, the image sits at the left of the inset box, centred vertically; without one,
    // it is centred in the box.
    gfx::Rect dest = hasTitle ? gfx::Rect(box.x(), box.midY() - is.height / 2, is.width, is.height)
                              : contentRectCentered(is, box);
    canvas.drawImage(*img, dest, alpha);
  }
}

// Example: a 20x20 size in box (0, 0, 100, 44) gives (40, 12, 20, 20).
gfx::Rect Button::contentRectCentered(gfx::Size s, const gfx::Rect& box) {
  return {box.midX() - s.width / 2, box.midY() - s.height / 2, s.width, s.height};
}

void Button::dumpFields(base::Value::Dict& node) const {
  Control::dumpFields(node);
  node.set("text", currentTitle());
  node.set("font", titleLabel_->font().description());
  node.set("textColor", currentTitleColor().hexString());
  // The "image" field prefers the background image over the image.
  gfx::ImagePtr img = currentBackgroundImage() ? currentBackgroundImage() : currentImage();
  node.set("image", img ? base::Value(img->name()) : base::Value());
}

}  // namespace ui
