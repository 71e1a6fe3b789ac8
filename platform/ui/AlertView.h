#pragma once
// A modal alert: a title, a message and buttons (the cancel button first, index 0, then the
// others in order). show() puts it over a dim layer on top of the key window; tapping a
// button tells the delegate the button's index and dismisses the alert. The alert keeps
// itself alive while shown; visibleAlerts() lists the shown ones, front last.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class AlertView;
class Button;
class Label;

class AlertViewDelegate {
public:
  virtual ~AlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(AlertView&, int buttonIndex) {}
  virtual void didDismissWithButtonIndex(AlertView&, int buttonIndex) {}
};

class AlertView : public View {
public:
  AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
            std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
  std::string className() const override { return "AlertView"; }

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  std::vector<std::string> buttonTitles() const { return buttons_; }
  int cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
  int addButtonWithTitle(std::string title);   // returns its index
  void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }
  bool isVisible() const { return visible_; }

  void show();
  // As a tap on button `index`: tells the delegate, then dismisses.
  void tapButton(int index);
  void dismissWithClickedButtonIndex(int index, bool animated);

  static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
  // The dialog's rectangle in the alert's (window's) coordinates.
  gfx::Rect dialogRect() const;

  void layoutSubviews() override;
  void dumpFields(base::Value::Dict& node) const override;

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  void build();
  float bodyHeight() const;

  std::string title_, message_;
  std::vector<std::string> buttons_;
  bool hasCancel_ = false;
  std::weak_ptr<AlertViewDelegate> delegate_;
  bool visible_ = false;
  std::vector<std::shared_ptr<Button>> buttonViews_;
};

}  // namespace ui
