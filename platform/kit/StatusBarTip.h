#pragma once

// A short message over the status bar (the window's top 20 points): white text on black,
// centred, for 2 seconds; then it leaves. A newer tip replaces one still shown. It takes no
// touches.

#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/View.h"

namespace kit {

class StatusBarTip : public ui::View {
public:
  static constexpr double kShowSeconds = 2.0;

  explicit StatusBarTip(const std::string& text);
  std::string className() const override { return "StatusBarTip"; }

  // Shows `text` over the top of `over`, or of the key window when null; null when neither is there.
  static std::shared_ptr<StatusBarTip> show(const std::string& text, const std::shared_ptr<ui::View>& over = nullptr);
  // The tip on screen now, or null.
  static std::shared_ptr<StatusBarTip> current();

  const std::string& text() const { return label_->text(); }

private:
  std::shared_ptr<ui::Label> label_;
};

}  // namespace kit
