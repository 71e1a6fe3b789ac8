/*
 * Builds, lays out and draws the modal alert. The constructor stores the button titles with the
 * cancel title first. show() adds the alert to a static list, which holds a shared_ptr to it, and
 * places it over the key window. build() makes one Button per title. layoutSubviews() and draw()
 * both take their geometry from dialogRect() and bodyHeight(), so the buttons and the drawn text
 * agree. A tap goes through a weak capture to tapButton(), which tells the delegate and then
 * dismisses, and dismissing removes the alert from the list and from the window.
 */
#include "ui/AlertView.h"

#include <algorithm>

#include "base/Log.h"
#include "gfx/Canvas.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Window.h"

namespace ui {

namespace {
constexpr float kWidth = 270;
constexpr float kPad = 16;
constexpr float kButtonHeight = 44;
const gfx::Font kTitleFont = gfx::Font::boldSystemFont(17);
const gfx::Font kMessageFont = gfx::Font::systemFont(13);

// The list holds strong references, so a shown alert stays alive until it is dismissed, even after
// the caller drops its own pointer.
std::vector<std::shared_ptr<AlertView>>& registry() {
  static std::vector<std::shared_ptr<AlertView>> alerts;
  return alerts;
}
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
  // Putting the cancel title first is what makes cancelButtonIndex() 0 when there is one.
  if (cancelButtonTitle) {
    hasCancel_ = true;
    buttons_.push_back(*cancelButtonTitle);
  }
  for (auto& b : otherButtonTitles) buttons_.push_back(std::move(b));
}

std::string AlertView::buttonTitleAtIndex(int index) const {
  // An index out of range gives an empty string, for example -1 from cancelButtonIndex() on an
  // alert with no cancel button.
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttons_[static_cast<size_t>(index)];
}

int AlertView::addButtonWithTitle(std::string title) {
  buttons_.push_back(std::move(title));
  // A shown alert rebuilds every button view so the new one appears; a hidden alert builds its
  // buttons in show().
  if (visible_) build();
  return numberOfButtons() - 1;
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return registry(); }

void AlertView::show() {
  // A second show() returns here, so the list never holds the same alert twice.
  if (visible_) return;
  // shared_from_this() requires the alert to be owned by a shared_ptr.
  auto self = std::static_pointer_cast<AlertView>(shared_from_this());
  visible_ = true;
  registry().push_back(self);
  auto window = Application::shared().keyWindow();
  // With no key window the alert is still marked visible and listed, but no buttons are built and
  // it is not added to any view.
  if (!window) {
    base::log("alert \"{}\" shown without a key window", title_);
    return;
  }
  // Covering the whole window lets draw() dim everything behind the dialog.
  setFrame(window->bounds());
  build();
  window->addSubview(self);
}

void AlertView::build() {
  // Old buttons are removed first, so calling build() again does not stack duplicates.
  for (auto& b : buttonViews_) b->removeFromSuperview();
  buttonViews_.clear();
  // A weak capture stops a reference cycle from the alert to its button, to the closure and back
  // to the alert.
  std::weak_ptr<View> weak = weak_from_this();
  for (int i = 0; i < numberOfButtons(); ++i) {
    auto b = std::make_shared<Button>();
    b->setTitle(buttons_[static_cast<size_t>(i)]);
    b->setTitleColor(gfx::Color::fromHex(0x007AFF));
    // The cancel title is bold only when there are other buttons; a lone cancel button uses the
    // regular font.
    b->titleLabel().setFont(i == cancelButtonIndex() && numberOfButtons() > 1 ? gfx::Font::boldSystemFont(17)
                                                                              : gfx::Font::systemFont(17));
    b->addTarget([weak, i] {
      if (auto self = std::static_pointer_cast<AlertView>(weak.lock())) self->tapButton(i);
    }, ControlEvent::TouchUpInside);
    buttonViews_.push_back(b);
    addSubview(b);
  }
  layoutSubviews();
}

// Height of the text block: kPad + 4 on top, the title's wrapped height + 4, the message's height,
// then kPad. With no title and no message this is 16 + 4 + 16 = 36.
float AlertView::bodyHeight() const {
  float inner = kWidth - 2 * kPad;
  float h = kPad + 4;
  if (!title_.empty()) h += gfx::measureText(title_, kTitleFont, {inner, 0}, gfx::LineBreak::WordWrap, 0).height + 4;
  if (!message_.empty()) h += gfx::measureText(message_, kMessageFont, {inner, 0}, gfx::LineBreak::WordWrap, 0).height;
  return h + kPad;
}

gfx::Rect AlertView::dialogRect() const {
  size_t n = buttons_.size();
  // Two buttons share one row side by side; any other count gets one row each, so 2 buttons take
  // 44 and 3 buttons take 132.
  float buttonsH = n == 0 ? 0 : n == 2 ? kButtonHeight : kButtonHeight * static_cast<float>(n);
  float h = bodyHeight() + buttonsH;
  // The dialog is centred in the alert's frame; in a 320-wide window x = (320 - 270) / 2 = 25.
  return {(frame().width() - kWidth) / 2, (frame().height() - h) / 2, kWidth, h};
}

void AlertView::layoutSubviews() {
  gfx::Rect d = dialogRect();
  float top = d.y() + bodyHeight();
  size_t n = buttonViews_.size();
  for (size_t i = 0; i < n; ++i) {
    // With two buttons each is half the width, 135: button 0 at d.x() and button 1 at d.x() + 135.
    if (n == 2)
      buttonViews_[i]->setFrame({d.x() + kWidth / 2 * static_cast<float>(i), top, kWidth / 2, kButtonHeight});
    else
      buttonViews_[i]->setFrame({d.x(), top + kButtonHeight * static_cast<float>(i), kWidth, kButtonHeight});
  }
}

void AlertView::tapButton(int index) {
  // Taps after a dismissal, or with a bad index, are ignored.
  if (!visible_ || index < 0 || index >= numberOfButtons()) return;
  // Holding self keeps the alert alive through the delegate call and the dismissal, even if they
  // drop its last other reference.
  auto self = std::static_pointer_cast<AlertView>(shared_from_this());
  if (auto d = delegate_.lock()) d->clickedButtonAtIndex(*this, index);
  dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
  // Dismissing twice returns here, so the delegate hears of a dismissal once.
  if (!visible_) return;
  // Erasing from the list may drop the last other owner; this local keeps the alert alive until
  // the delegate call returns.
  auto self = std::static_pointer_cast<AlertView>(shared_from_this());
  // Cleared before any callback, so a tap or dismissal started from inside the callback returns
  // early.
  visible_ = false;
  std::erase(registry(), self);
  removeFromSuperview();
  if (auto d = delegate_.lock()) d->didDismissWithButtonIndex(*this, index);
}

void AlertView::draw(gfx::Canvas& canvas) {
  canvas.fillRect({0, 0, frame().width(), frame().height()}, gfx::Color::fromWhite(0, 0.4f));
  gfx::Rect d = dialogRect();
  canvas.fillRoundedRect(d, 7, gfx::Color::fromWhite(0.97f, 0.98f));
  float inner = kWidth - 2 * kPad;
  // These offsets must match bodyHeight() (kPad + 4 at the top, + 4 after the title), or the text
  // and the buttons would overlap.
  float y = d.y() + kPad + 4;
  gfx::TextStyle style;
  style.align = gfx::TextAlign::Center;
  style.lineBreak = gfx::LineBreak::WordWrap;
  style.numberOfLines = 0;
  if (!title_.empty()) {
    style.font = kTitleFont;
    float h = gfx::measureText(title_, kTitleFont, {inner, 0}, gfx::LineBreak::WordWrap, 0).height;
    canvas.drawText(title_, {d.x() + kPad, y, inner, h}, style);
    y += h + 4;
  }
  if (!message_.empty()) {
    style.font = kMessageFont;
    float h = gfx::measureText(message_, kMessageFont, {inner, 0}, gfx::LineBreak::WordWrap, 0).height;
    canvas.drawText(message_, {d.x() + kPad, y, inner, h}, style);
  }
  gfx::Color line = gfx::Color::fromWhite(0.8f);
  float top = d.y() + bodyHeight();
  size_t n = buttons_.size();
  // A hairline is drawn above the buttons. Two buttons get one vertical divider at the middle;
  // otherwise a line is drawn between rows, starting at row 1.
  if (n > 0) canvas.fillRect({d.x(), top - 0.5f, kWidth, 0.5f}, line);
  if (n == 2) canvas.fillRect({d.midX() - 0.25f, top, 0.5f, kButtonHeight}, line);
  for (size_t i = 1; n != 2 && i < n; ++i) canvas.fillRect({d.x(), top + kButtonHeight * static_cast<float>(i) - 0.5f, kWidth, 0.5f}, line);
}

// Reports the title, the message and the button titles in index order.
void AlertView::dumpFields(base::Value::Dict& node) const {
  node.set("title", title_);
  node.set("message", message_);
  base::Value::Array buttons;
  for (auto& b : buttons_) buttons.emplace_back(b);
  node.set("buttons", std::move(buttons));
}

}  // namespace ui
