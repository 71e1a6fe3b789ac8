/*
 * Shows self-dismissing message plates and keeps weak pointers to every toast shown. show measures
 * and builds the toast, places it below any overlapping toast on the same parent, adds it and
 * schedules its fade. The list is pruned of dead or detached entries on each show, and
 * visibleToasts reads it oldest first.
 */
#include "Toast.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "gfx/Text.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace kit {
namespace {

// Weak pointers in show order; views are owned by their parents, and dead entries are pruned in
// show.
std::vector<std::weak_ptr<Toast>>& registry() {
  static std::vector<std::weak_ptr<Toast>> toasts;
  return toasts;
}

}  // namespace

Toast::Toast(const std::string& text) {
  setUserInteractionEnabled(false);
  setBackgroundColor(gfx::Color::black().withAlpha(kPlateAlpha));
  layer().setCornerRadius(kCornerRadius);
  label_ = std::make_shared<ui::Label>();
  label_->setFont(gfx::Font::named("Helvetica", 16));
  label_->setTextColor(gfx::Color::white());
  label_->setShadowColor(gfx::Color::darkGray());
  label_->setShadowOffset({1, 1});
  label_->setNumberOfLines(0);
  label_->setLineBreakMode(gfx::LineBreak::WordWrap);
  label_->setTextAlignment(gfx::TextAlign::Center);
  label_->setText(text);
  // The measured text is rounded up and clamped, e.g. 100.3 x 19.2 gives a 101 x 20 label and a
  // 111 x 30 toast.
  gfx::Size t = gfx::measureText(text, label_->font(), {kMaxTextWidth, kMaxTextHeight}, gfx::LineBreak::WordWrap, 0);
  t.width = std::min(std::ceil(t.width), kMaxTextWidth);
  t.height = std::min(std::ceil(t.height), kMaxTextHeight);
  label_->setFrame({kMargin, kMargin, t.width, t.height});
  setFrame({0, 0, t.width + 2 * kMargin, t.height + 2 * kMargin});
  addSubview(label_);
}

std::shared_ptr<Toast> Toast::show(const std::string& text, const std::shared_ptr<ui::View>& over) {
  std::shared_ptr<ui::View> parent = over;
  if (!parent) parent = ui::Application::shared().keyWindow();
  // Empty text or no parent returns null without building anything.
  if (!parent || text.empty()) return nullptr;
  auto toast = std::make_shared<Toast>(text);
  // Placed before it is added and registered, so it never compares against itself.
  toast->placeIn(*parent);
  parent->addSubview(toast);
  auto& all = registry();
  std::erase_if(all, [](const auto& w) { auto t = w.lock(); return !t || !t->superviewPtr(); });
  all.push_back(toast);
  toast->scheduleDismissal();
  return toast;
}

void Toast::placeIn(ui::View& parent) {
  gfx::Rect b = parent.bounds();
  gfx::Size s = frame().size;
  gfx::Rect centred{b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
  gfx::Rect place = centred;
  // Below the lowest toast still on this parent that would overlap.
  for (const auto& toast : visibleToasts()) {
    if (toast->superviewPtr() != &parent) continue;
    gfx::Rect other = toast->frame();
    if (other.maxY() + kSpacing > place.minY() && other.minY() < place.maxY() + kSpacing)
      place.origin.y = other.maxY() + kSpacing;
  }
  // If stacking would run past the parent's bottom, the toast returns to the centre and may
  // overlap.
  if (place.maxY() > b.maxY()) place = centred;
  setFrame(place);
}

void Toast::scheduleDismissal() {
  std::weak_ptr<Toast> weak = std::static_pointer_cast<Toast>(shared_from_this());
  // A toast already removed or released when the timer fires is left alone.
  base::RunLoop::main().performAfterDelay(kShowSeconds, [weak] {
    auto self = weak.lock();
    if (!self || !self->superviewPtr()) return;
    // Still in its superview while fading, so visibleToasts includes it until the fade completes.
    ui::animate(kFadeSeconds, [&] { self->setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
  });
}

std::vector<std::shared_ptr<Toast>> Toast::visibleToasts() {
  std::vector<std::shared_ptr<Toast>> out;
  for (const auto& w : registry())
    if (auto t = w.lock(); t && t->superviewPtr()) out.push_back(t);
  return out;
}

std::vector<std::string> Toast::visibleTexts() {
  std::vector<std::string> out;
  for (const auto& t : visibleToasts()) out.push_back(t->text());
  return out;
}

}  // namespace kit
