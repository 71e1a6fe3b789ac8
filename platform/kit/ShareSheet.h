#pragma once

// The sharing kit's action sheet: over a dimmed window a panel slides up from the bottom with
// the title "分享到", one button a target in the list's order (named by ShareKit::targetName)
// and "取消". A tap on a target, on "取消" or on the dimmed area outside the panel chooses once;
// the sheet then slides away and leaves its parent.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/ShareContent.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace kit {

class ShareSheet : public ui::View {
public:
  static constexpr const char* kTitle = "分享到";
  static constexpr const char* kCancelTitle = "取消";
  static constexpr double kSlideSeconds = 0.25;
  static constexpr float kMargin = 10;
  static constexpr float kTitleHeight = 30;
  static constexpr float kButtonHeight = 44;
  static constexpr float kSpacing = 8;

  // `choice` gets the target picked, or nullopt when the sheet was cancelled.
  using Choice = std::function<void(std::optional<ShareType>)>;
  ShareSheet(ShareList targets, Choice choice);
  std::string className() const override { return "ShareSheet"; }

  // Fills `parent` and slides the panel up.
  void showIn(const std::shared_ptr<ui::View>& parent);
  // As a tap: reports the choice (once), then slides away.
  void choose(std::optional<ShareType> target);

  const std::shared_ptr<ui::View>& panel() const { return panel_; }
  const std::vector<std::shared_ptr<ui::Button>>& targetButtons() const { return buttons_; }
  void layoutSubviews() override;

private:
  std::shared_ptr<ui::Button> makeButton(const std::string& title);
  float panelHeight() const;

  ShareList targets_;
  Choice choice_;
  bool chosen_ = false;
  std::shared_ptr<ui::Button> dimArea_;
  std::shared_ptr<ui::View> panel_;
  std::shared_ptr<ui::Label> title_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
  std::shared_ptr<ui::Button> cancel_;
};

}  // namespace kit
