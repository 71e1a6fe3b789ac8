#pragma once

// The progress overlay: covers a view (blocking its touches) and shows an indeterminate
// spinner, with no text, on a rounded black plate at opacity 0.8 with a margin of 20 points,
// centred over the view. Showing and hiding may fade (0.3 s); a hidden HUD leaves its view
// when the fade ends.

#include <memory>
#include <vector>

#include "ui/ActivityIndicator.h"
#include "ui/View.h"

namespace kit {

class ProgressHud : public ui::View {
public:
  static constexpr float kMargin = 20;
  static constexpr float kCornerRadius = 10;
  static constexpr float kPlateOpacity = 0.8f;
  static constexpr double kFadeSeconds = 0.3;

  explicit ProgressHud(gfx::Rect frame);
  std::string className() const override { return "ProgressHud"; }

  // Adds a new HUD over the whole of `view` and shows it. Null when `view` is null.
  static std::shared_ptr<ProgressHud> showHUDAddedTo(const std::shared_ptr<ui::View>& view, bool animated);
  // Hides every HUD that is a direct subview of `view`; returns how many it started hiding.
  static int hideAllHUDsForView(const std::shared_ptr<ui::View>& view, bool animated);
  // The HUDs on `view` that are not on their way out, back to front.
  static std::vector<std::shared_ptr<ProgressHud>> allHUDsForView(const std::shared_ptr<ui::View>& view);
  // True while any HUD anywhere is shown and not being hidden.
  static bool isAnyShown();

  void show(bool animated);
  void hide(bool animated);
  bool isHiding() const { return hiding_; }
  const std::shared_ptr<ui::View>& plate() const { return plate_; }
  const std::shared_ptr<ui::ActivityIndicator>& spinner() const { return spinner_; }

  void layoutSubviews() override;

private:
  std::shared_ptr<ui::View> plate_;
  std::shared_ptr<ui::ActivityIndicator> spinner_;
  bool hiding_ = false;
};

}  // namespace kit
