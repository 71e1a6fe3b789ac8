/*
 * Slides the keyboard and its accessory between just below the window and resting at its bottom.
 * The Will notifications are posted before each slide and the Did ones from the slide's
 * completion. show records the window height that shownFrame reads. The completions hold only a
 * weak reference and check shown_, so a hide started during a show's slide suppresses DidShow, and
 * a show started during a hide keeps the keyboard in the window.
 */
#include "ui/Keyboard.h"

#include "base/NotificationCenter.h"
#include "gfx/Canvas.h"
#include "ui/Animation.h"

namespace ui {

// Starts just below a 568-point window; show moves it there again before a first slide.
Keyboard::Keyboard() : View({0, 568, 320, kHeight}) {}

// With a 568-point window the keyboard rests at y = 568 - 216 = 352.
gfx::Rect Keyboard::shownFrame() const { return {0, windowHeight_ - kHeight, frame().width(), kHeight}; }

void Keyboard::post(const char* name, gfx::Rect end) {
  base::Value::Dict info;
  info.set(kKeyboardFrameEndUserInfoKey, base::Value::Array{end.x(), end.y(), end.width(), end.height()});
  info.set(kKeyboardAnimationDurationUserInfoKey, kDuration);
  base::NotificationCenter::defaultCenter().post(name, base::Value(std::move(info)));
}

void Keyboard::show(View& window, std::shared_ptr<View> accessory) {
  gfx::Rect wb = window.bounds();
  windowHeight_ = wb.height();
  // A different accessory replaces the current one, which is taken off the window at once.
  if (accessory_ && accessory_ != accessory && accessory_->superviewPtr() == &window) accessory_->removeFromSuperview();
  bool wasShown = shown_;
  shown_ = true;
  accessory_ = std::move(accessory);
  gfx::Rect end = shownFrame();
  // shownFrame takes the keyboard's current width, which may still be an old one, so the window's
  // width is used instead.
  end.size.width = wb.width();
  if (!wasShown) {
    // Only a fresh show starts from just below the window; a keyboard already shown slides from
    // where it is.
    performWithoutAnimation([&] { setFrame({0, wb.height(), wb.width(), kHeight}); });
  }
  window.addSubview(shared_from_this());
  if (accessory_) {
    float h = accessory_->frame().height();
    // A new or newly added accessory is placed against the keyboard's current top first, so it
    // slides with it.
    if (!wasShown || accessory_->superviewPtr() != &window)
      performWithoutAnimation([&] { accessory_->setFrame({0, frame().y() - h, wb.width(), h}); });
    window.addSubview(accessory_);
  }
  post(kKeyboardWillShowNotification, end);
  std::weak_ptr<View> weak = weak_from_this();
  animate(kDuration, 0, [&] {
    setFrame(end);
    if (accessory_) accessory_->setFrame({0, end.y() - accessory_->frame().height(), wb.width(), accessory_->frame().height()});
  }, [weak](bool) {
    auto self = std::static_pointer_cast<Keyboard>(weak.lock());
    if (self && self->shown_) base::NotificationCenter::defaultCenter().post(kKeyboardDidShowNotification);
  });
}

void Keyboard::hide(View& window) {
  if (!shown_) return;
  shown_ = false;
  gfx::Rect wb = window.bounds();
  gfx::Rect end{0, wb.height(), wb.width(), kHeight};
  std::shared_ptr<View> accessory = std::move(accessory_);
  accessory_.reset();
  // The accessory leaves at once, without sliding down.
  if (accessory && accessory->superviewPtr() == &window) accessory->removeFromSuperview();
  post(kKeyboardWillHideNotification, end);
  std::weak_ptr<View> weak = weak_from_this();
  animate(kDuration, 0, [&] { setFrame(end); }, [weak](bool) {
    auto self = std::static_pointer_cast<Keyboard>(weak.lock());
    // A show started during the slide keeps the keyboard in the window.
    if (!self || self->shown_) return;
    self->removeFromSuperview();
    base::NotificationCenter::defaultCenter().post(kKeyboardDidHideNotification);
  });
}

void Keyboard::draw(gfx::Canvas& canvas) {
  float w = frame().width(), h = frame().height();
  canvas.fillRect({0, 0, w, h}, gfx::Color::fromHex(0xD1D5DB));
  // Four rows of 10, 9, 9 and 5 keys. At width 320 a letter key is (320 - 6) / 10 - 6 = 25.4 wide,
  // so a 10-key row spans 308 and starts at x = 6. A bottom key is (320 - 36) / 5 = 56.8 wide,
  // which also gives 308.
  const int rows[4] = {10, 9, 9, 5};
  float keyH = 42, gap = 12, y = 10;
  for (int r = 0; r < 4; ++r) {
    int n = rows[r];
    float kw = r == 3 ? (w - 6 * 6) / 5 : (w - 6) / 10 - 6;
    float total = n * kw + (n - 1) * 6;
    float x = (w - total) / 2;
    for (int i = 0; i < n; ++i) {
      gfx::Rect key(x + i * (kw + 6), y, kw, keyH);
      canvas.fillRoundedRect(key.offsetBy(0, 1), 5, gfx::Color::fromWhite(0.55f));
      // Each key has a grey shadow one point below; bottom-row keys other than the middle one are
      // darker.
      canvas.fillRoundedRect(key, 5, r == 3 && i != 2 ? gfx::Color::fromHex(0xACB3BC) : gfx::Color::white());
    }
    y += keyH + gap;
  }
}

}  // namespace ui
