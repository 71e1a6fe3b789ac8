/*
 * Shows a short message over the top strip of a view, with at most one tip tracked at a time. show
 * removes the tip still on screen, adds the new one at the status bar's height and schedules its
 * removal after kShowSeconds. A weak pointer records the newest tip, so tracking never keeps a
 * view alive.
 */
#include "kit/StatusBarTip.h"

#include "base/RunLoop.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace kit {

namespace {
// Weak, so it never keeps a tip alive; the parent view owns it.
std::weak_ptr<StatusBarTip>& shown() {
  static std::weak_ptr<StatusBarTip> tip;
  return tip;
}
}  // namespace

StatusBarTip::StatusBarTip(const std::string& text) {
  setUserInteractionEnabled(false);
  setBackgroundColor(gfx::Color::black());
  label_ = std::make_shared<ui::Label>();
  label_->setText(text);
  label_->setFont(gfx::Font::systemFont(12));
  label_->setTextColor(gfx::Color::white());
  label_->setTextAlignment(gfx::TextAlign::Center);
  label_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  addSubview(label_);
}

std::shared_ptr<StatusBarTip> StatusBarTip::show(const std::string& text, const std::shared_ptr<ui::View>& over) {
  std::shared_ptr<ui::View> parent = over;
  if (!parent) parent = ui::Application::shared().keyWindow();
  if (!parent) return nullptr;
  // A tip still in a superview is removed before the new one is added.
  if (auto old = current()) old->removeFromSuperview();
  auto tip = std::make_shared<StatusBarTip>(text);
  gfx::Rect bar{0, 0, parent->bounds().width(), ui::Screen::kStatusBarHeight};
  tip->setFrame(bar);
  tip->label_->setFrame({0, 0, bar.width(), bar.height()});
  parent->addSubview(tip);
  shown() = tip;
  std::weak_ptr<StatusBarTip> weak = tip;
  // The timer holds only a weak pointer; if the tip is gone by then, nothing happens.
  base::RunLoop::main().performAfterDelay(kShowSeconds, [weak] {
    if (auto self = weak.lock()) self->removeFromSuperview();
  });
  return tip;
}

std::shared_ptr<StatusBarTip> StatusBarTip::current() {
  auto tip = shown().lock();
  // A tip that is still alive but has left its superview counts as not shown.
  return tip && tip->superviewPtr() ? tip : nullptr;
}

}  // namespace kit
