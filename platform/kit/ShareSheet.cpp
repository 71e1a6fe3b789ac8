/*
 * Builds and animates the share action sheet: a full-size dimming button under a bottom panel
 * holding a title, one button per target and a cancel button. The constructor builds the views;
 * showIn binds the taps, fills the parent and slides the panel up. Any tap reaches choose, which
 * acts once, slides the panel down and removes the sheet when the animation finishes.
 * layoutSubviews places the panel's contents using the same constants panelHeight sums.
 */
#include "kit/ShareSheet.h"

#include "kit/ShareKit.h"
#include "ui/Animation.h"

namespace kit {

namespace {
// Alpha of the black dimming layer at full show.
constexpr float kDimAlpha = 0.4f;
constexpr float kCornerRadius = 6;
constexpr uint32_t kPanelColour = 0xEFEFF4;
constexpr uint32_t kTitleColour = 0x6D6D72;
constexpr uint32_t kButtonTitleColour = 0x1B1C20;
}  // namespace

// Only builds views; taps are not bound until showIn, when a shared pointer owns the sheet.
ShareSheet::ShareSheet(ShareList targets, Choice choice) : targets_(std::move(targets)), choice_(std::move(choice)) {
  setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  dimArea_ = std::make_shared<ui::Button>();
  dimArea_->setBackgroundColor(gfx::Color::black().withAlpha(kDimAlpha));
  addSubview(dimArea_);

  panel_ = std::make_shared<ui::View>();
  panel_->setBackgroundColor(gfx::Color::fromHex(kPanelColour));
  title_ = std::make_shared<ui::Label>();
  title_->setText(kTitle);
  title_->setFont(gfx::Font::systemFont(15));
  title_->setTextColor(gfx::Color::fromHex(kTitleColour));
  title_->setTextAlignment(gfx::TextAlign::Center);
  panel_->addSubview(title_);
  // Buttons are pushed in list order, so buttons_[i] always belongs to targets_[i].
  for (ShareType target : targets_) {
    auto button = makeButton(ShareKit::targetName(target));
    buttons_.push_back(button);
    panel_->addSubview(button);
  }
  cancel_ = makeButton(kCancelTitle);
  panel_->addSubview(cancel_);
  addSubview(panel_);
}

std::shared_ptr<ui::Button> ShareSheet::makeButton(const std::string& title) {
  auto button = std::make_shared<ui::Button>();
  button->setTitle(title);
  button->setTitleColor(gfx::Color::fromHex(kButtonTitleColour));
  button->titleLabel().setFont(gfx::Font::systemFont(17));
  button->setBackgroundColor(gfx::Color::white());
  button->layer().setCornerRadius(kCornerRadius);
  return button;
}

// Sums margins, title, each target row with its spacing, the gap and the cancel row: two targets
// give 10+30+2*(44+8)+8+44+10 = 206.
float ShareSheet::panelHeight() const {
  auto n = static_cast<float>(targets_.size());
  return kMargin + kTitleHeight + n * (kButtonHeight + kSpacing) + kSpacing + kButtonHeight + kMargin;
}

void ShareSheet::showIn(const std::shared_ptr<ui::View>& parent) {
  // A null parent leaves the taps unbound, so `choice` is never called.
  if (!parent) return;
  // Actions are bound here: the sheet is owned by a shared pointer by now.
  std::weak_ptr<ShareSheet> weak = std::static_pointer_cast<ShareSheet>(shared_from_this());
  // Captures a weak pointer because the buttons that hold these actions are owned by the sheet; a
  // strong one would keep it alive for ever.
  auto chooser = [weak](std::optional<ShareType> target) {
    return [weak, target] {
      if (auto self = weak.lock()) self->choose(target);
    };
  };
  // The dimmed area and the cancel button both report nullopt.
  dimArea_->addTarget(chooser(std::nullopt), ui::ControlEvent::TouchUpInside);
  cancel_->addTarget(chooser(std::nullopt), ui::ControlEvent::TouchUpInside);
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->addTarget(chooser(targets_[i]), ui::ControlEvent::TouchUpInside);

  gfx::Rect b = parent->bounds();
  setFrame({0, 0, b.width(), b.height()});
  parent->addSubview(shared_from_this());
  float h = panelHeight();
  // The panel starts just below the parent's bottom edge, fully transparent, without animation;
  // the animation then slides it up by its height.
  ui::performWithoutAnimation([&] {
    panel_->setFrame({0, b.height(), b.width(), h});
    dimArea_->setAlpha(0);
  });
  ui::animate(kSlideSeconds, [&] {
    panel_->setFrame({0, b.height() - h, b.width(), h});
    dimArea_->setAlpha(1);
  });
}

void ShareSheet::choose(std::optional<ShareType> target) {
  // Later taps, including ones during the slide away, are ignored.
  if (chosen_) return;
  chosen_ = true;
  setUserInteractionEnabled(false);
  // The completion holds this pointer so the sheet lives until it has slid off and removed itself.
  auto self = shared_from_this();
  gfx::Rect b = bounds();
  ui::animate(kSlideSeconds, [&] {
    panel_->setFrame({0, b.height(), b.width(), panel_->frame().height()});
    dimArea_->setAlpha(0);
  }, [self](bool) { self->removeFromSuperview(); });
  // The choice is moved out and called right after the slide starts, not when it ends.
  if (auto choice = std::move(choice_)) choice(target);
}

// Lays out rows top-down: each target button advances y by 44+8, and cancel sits one more spacing
// below the last row.
void ShareSheet::layoutSubviews() {
  gfx::Rect b = bounds();
  dimArea_->setFrame({0, 0, b.width(), b.height()});
  float w = b.width() - 2 * kMargin;
  title_->setFrame({kMargin, kMargin, w, kTitleHeight});
  float y = kMargin + kTitleHeight;
  for (const auto& button : buttons_) {
    button->setFrame({kMargin, y, w, kButtonHeight});
    y += kButtonHeight + kSpacing;
  }
  cancel_->setFrame({kMargin, y + kSpacing, w, kButtonHeight});
}

}  // namespace kit
