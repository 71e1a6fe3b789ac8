/*
 * Covers a view with a spinner on a centred plate. Static helpers create HUDs over a view, find
 * and hide them, and a process-wide list of weak pointers answers whether any HUD shows. show
 * clears the hiding flag and starts the spinner, fading in when animated. hide sets the flag at
 * once, so lookups skip the HUD from then on, and removes it only when the fade ends, and only if
 * show was not called again in between.
 */
#include "ProgressHud.h"

#include <algorithm>

#include "ui/Animation.h"

namespace kit {
namespace {

// Every HUD made, so that the host can tell whether one shows; expired entries are pruned.
std::vector<std::weak_ptr<ProgressHud>>& registry() {
  static std::vector<std::weak_ptr<ProgressHud>> huds;
  return huds;
}

}  // namespace

ProgressHud::ProgressHud(gfx::Rect frame) : ui::View(frame) {
  setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  spinner_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::WhiteLarge);
  // The plate is the spinner's size plus kMargin on every side: a 40-point spinner gives an
  // 80-point plate.
  spinner_->sizeToFit();
  gfx::Size s = spinner_->frame().size;
  plate_ = std::make_shared<ui::View>(gfx::Rect(0, 0, s.width + 2 * kMargin, s.height + 2 * kMargin));
  plate_->setBackgroundColor(gfx::Color::black().withAlpha(kPlateOpacity));
  plate_->layer().setCornerRadius(kCornerRadius);
  spinner_->setFrame({kMargin, kMargin, s.width, s.height});
  plate_->addSubview(spinner_);
  addSubview(plate_);
  // Centres the plate now, before any layout pass runs.
  layoutSubviews();
}

void ProgressHud::layoutSubviews() {
  gfx::Size p = plate_->frame().size;
  gfx::Rect b = bounds();
  // Keeps the plate's size and centres it: bounds 320 by 480 with an 80 by 80 plate put its origin
  // at (120, 200).
  plate_->setFrame({b.width() / 2 - p.width / 2, b.height() / 2 - p.height / 2, p.width, p.height});
}

std::shared_ptr<ProgressHud> ProgressHud::showHUDAddedTo(const std::shared_ptr<ui::View>& view, bool animated) {
  if (!view) return nullptr;
  auto hud = std::make_shared<ProgressHud>(view->bounds());
  view->addSubview(hud);
  auto& all = registry();
  // Dead entries are pruned only here, when a HUD is added.
  std::erase_if(all, [](const auto& w) { return w.expired(); });
  all.push_back(hud);
  hud->show(animated);
  return hud;
}

int ProgressHud::hideAllHUDsForView(const std::shared_ptr<ui::View>& view, bool animated) {
  auto huds = allHUDsForView(view);
  for (const auto& hud : huds) hud->hide(animated);
  // allHUDsForView already skips HUDs that are hiding, so the count excludes ones that were
  // already fading out.
  return int(huds.size());
}

std::vector<std::shared_ptr<ProgressHud>> ProgressHud::allHUDsForView(const std::shared_ptr<ui::View>& view) {
  std::vector<std::shared_ptr<ProgressHud>> out;
  if (!view) return out;
  for (const auto& sub : view->subviews())
    if (auto hud = std::dynamic_pointer_cast<ProgressHud>(sub); hud && !hud->isHiding()) out.push_back(hud);
  return out;
}

bool ProgressHud::isAnyShown() {
  return std::any_of(registry().begin(), registry().end(), [](const auto& w) {
    auto hud = w.lock();
    return hud && !hud->isHiding() && hud->superviewPtr() && !hud->isHidden();
  });
}

void ProgressHud::show(bool animated) {
  hiding_ = false;
  spinner_->startAnimating();
  if (!animated) {
    setAlpha(1);
    return;
  }
  // Starts from alpha 0, even if the HUD was already visible, so the fade-in is always seen.
  ui::performWithoutAnimation([this] { setAlpha(0); });
  ui::animate(kFadeSeconds, [this] { setAlpha(1); });
}

void ProgressHud::hide(bool animated) {
  if (hiding_) return;
  hiding_ = true;
  // The completion holds a strong reference, so the HUD stays alive until its fade ends; this
  // needs the HUD to be owned by a shared_ptr.
  auto self = std::static_pointer_cast<ProgressHud>(shared_from_this());
  auto done = [self](bool) {
    if (!self->hiding_) return;   // shown again meanwhile
    self->spinner_->stopAnimating();
    self->removeFromSuperview();
  };
  if (!animated) {
    done(true);
    return;
  }
  ui::animate(kFadeSeconds, [this] { setAlpha(0); }, done);
}

}  // namespace kit
