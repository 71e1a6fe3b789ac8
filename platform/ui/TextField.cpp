/*
 * Implements a one-line text field's editing cycle and drawing. becomeFirstResponder lets the
 * delegate veto, makes the previous responder resign, then sets the window's first responder and
 * the editing flag, fires EditingDidBegin and shows the keyboard. insertText and deleteBackward
 * change the text only while that flag is set, and each sends EditingChanged. resignFirstResponder
 * reverses the cycle and hides the keyboard when no other responder has taken over. draw stacks
 * the border, then the text or placeholder, then the caret while editing.
 */
#include "ui/TextField.h"

#include "gfx/Canvas.h"
#include "ui/Keyboard.h"
#include "ui/Window.h"

namespace ui {

namespace {
// Removes the last UTF-8 character.
void popCharacter(std::string& s) {
  if (s.empty()) return;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte. For "aé" (three bytes), i
  // starts at 2, a continuation byte, stops at 1, and erase(1) leaves "a". The i > 0 bound stops
  // the walk at the start of the string.
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}
size_t characterCount(const std::string& s) {
  size_t n = 0;
  // Counts code points by skipping continuation bytes, so "aé" counts as 2 and not 3.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

TextField::TextField(gfx::Rect frame) : Control(frame) {}

TextField::~TextField() = default;

void TextField::setText(std::string text) {
  // Unlike typing, a programmatic change sends no EditingChanged.
  if (text == text_) return;
  text_ = std::move(text);
  setNeedsDisplay();
}
void TextField::setPlaceholder(std::string p) {
  if (p == placeholder_) return;
  placeholder_ = std::move(p);
  setNeedsDisplay();
}
void TextField::setFont(gfx::Font f) {
  font_ = std::move(f);
  setNeedsDisplay();
}
void TextField::setTextColor(gfx::Color c) {
  textColor_ = c;
  setNeedsDisplay();
}
void TextField::setTextAlignment(gfx::TextAlign a) {
  alignment_ = a;
  setNeedsDisplay();
}
void TextField::setBorderStyle(TextBorderStyle s) {
  borderStyle_ = s;
  setNeedsDisplay();
}
void TextField::setContentVerticalAlignment(ContentVerticalAlignment a) {
  verticalAlignment_ = a;
  setNeedsDisplay();
}
void TextField::setSecureTextEntry(bool on) {
  secure_ = on;
  setNeedsDisplay();
}

bool TextField::becomeFirstResponder() {
  Window* w = window();
  // A field that is not in a window, or is disabled, can never take focus.
  if (!w || !isEnabled()) return false;
  if (w->firstResponder() == this) return true;
  // Holds the field alive while delegate callbacks run, in case one of them drops the last owner.
  // keep is empty when the field is not owned by a shared_ptr.
  auto keep = weak_from_this().lock();
  // The veto is asked before the old responder resigns, so a refusal leaves focus where it was.
  if (auto d = delegate_.lock(); d && !d->textFieldShouldBeginEditing(*this)) return false;
  if (View* old = w->firstResponder(); old && !old->resignFirstResponder()) return false;
  w->setFirstResponder(this);
  editing_ = true;
  // Clearing writes text_ directly, so no EditingChanged is sent for it.
  if (clearsOnBegin_) text_.clear();
  setNeedsDisplay();
  sendActionsForControlEvent(ControlEvent::EditingDidBegin);
  if (auto d = delegate_.lock()) d->textFieldDidBeginEditing(*this);
  // The delegate may have moved focus elsewhere.
  if (w->firstResponder() == this) w->keyboard()->show(*w, accessory_);
  return true;
}

bool TextField::resignFirstResponder() {
  Window* w = window();
  // Returns true when there is nothing to give up: no window, or another view holds focus.
  if (!w || w->firstResponder() != this) return true;
  auto keep = weak_from_this().lock();
  if (auto d = delegate_.lock(); d && !d->textFieldShouldEndEditing(*this)) return false;
  w->setFirstResponder(nullptr);
  editing_ = false;
  setNeedsDisplay();
  if (auto d = delegate_.lock()) d->textFieldDidEndEditing(*this);
  // This runs in the reverse order of begin: the delegate hears first, then the action targets.
  sendActionsForControlEvent(ControlEvent::EditingDidEnd);
  // If a callback has already focused another responder, the keyboard stays up for that responder.
  if (!w->firstResponder()) w->keyboard()->hide(*w);
  return true;
}

void TextField::didTapInside() { becomeFirstResponder(); }

void TextField::insertText(const std::string& utf8) {
  if (!editing_ || utf8.empty()) return;
  text_ += utf8;
  setNeedsDisplay();
  sendActionsForControlEvent(ControlEvent::EditingChanged);
}

void TextField::deleteBackward() {
  if (!editing_ || text_.empty()) return;
  popCharacter(text_);
  setNeedsDisplay();
  sendActionsForControlEvent(ControlEvent::EditingChanged);
}

void TextField::returnKeyPressed() {
  if (!editing_) return;
  auto keep = weak_from_this().lock();
  // The delegate's answer is not read here. The field stays first responder unless the delegate
  // resigns it.
  if (auto d = delegate_.lock()) d->textFieldShouldReturn(*this);
}

std::string TextField::displayText() const {
  if (!secure_) return text_;
  std::string dots;
  // One bullet per code point, so a multi-byte character still shows as a single dot.
  for (size_t i = 0, n = characterCount(text_); i < n; ++i) dots += "\u2022";
  return dots;
}

gfx::Rect TextField::textRect() const {
  // Bordered styles keep the text 7 points from each side. A frame narrower than 14 points gives a
  // zero-width box.
  float inset = borderStyle_ == TextBorderStyle::None ? 0 : 7;
  return {inset, 0, std::max(0.0f, frame().width() - 2 * inset), frame().height()};
}

void TextField::draw(gfx::Canvas& canvas) {
  gfx::Rect b(0, 0, frame().width(), frame().height());
  switch (borderStyle_) {
    case TextBorderStyle::None: break;
    case TextBorderStyle::Line: canvas.strokeRoundedRect(b, 0, 1, gfx::Color::black()); break;
    case TextBorderStyle::Bezel: canvas.strokeRoundedRect(b, 0, 1, gfx::Color::gray()); break;
    case TextBorderStyle::RoundedRect:
      canvas.fillRoundedRect(b, 5, gfx::Color::white());
      canvas.strokeRoundedRect(b, 5, 0.5f, gfx::Color::fromWhite(0.75f));
      break;
  }
  gfx::Rect box = textRect();
  bool placeholder = text_.empty();
  std::string shown = placeholder ? placeholder_ : displayText();
  float lh = gfx::lineHeight(font_);
  // Fill falls through to the centred case, as Center does. For example, a box 31 high with a
  // 20-point line height gives y = 5.5.
  float y = verticalAlignment_ == ContentVerticalAlignment::Top      ? 0
            : verticalAlignment_ == ContentVerticalAlignment::Bottom ? box.height() - lh
                                                                      : (box.height() - lh) / 2;
  gfx::Rect line(box.x(), y, box.width(), lh);
  if (!shown.empty()) {
    gfx::TextStyle style;
    style.font = font_;
    style.color = placeholder ? gfx::Color::fromWhite(0.7f) : textColor_;
    style.align = alignment_;
    style.lineBreak = gfx::LineBreak::Clip;
    style.numberOfLines = 1;
    canvas.drawText(shown, line, style);
  }
  if (editing_) {
    // Measures the same string that was drawn, so with secure entry the caret follows the dots.
    float w = placeholder ? 0 : gfx::measureText(displayText(), font_, {0, 0}, gfx::LineBreak::Clip, 1).width;
    float x = alignment_ == gfx::TextAlign::Center ? box.midX() + w / 2
              : alignment_ == gfx::TextAlign::Right ? box.maxX()
                                                     : box.x() + w;
    // The caret is 2 wide and inset 1 at top and bottom. The min keeps it inside the box when the
    // text overflows, and with Right alignment it always sits at the right edge.
    canvas.fillRect({std::min(x, box.maxX() - 2), y + 1, 2, lh - 2}, gfx::Color::fromHex(0x007AFF));
  }
}

void TextField::dumpFields(base::Value::Dict& node) const {
  Control::dumpFields(node);
  node.set("text", text_);
  node.set("placeholder", placeholder_);
  node.set("font", font_.description());
  node.set("textColor", textColor_.hexString());
}

}  // namespace ui
