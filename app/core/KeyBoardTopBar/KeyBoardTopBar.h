#pragma once
// The keyboard form bar: a toolbar with "上一项", "下一项" and "完成" shown above the keyboard
// while one of an ordered list of text fields is edited. It moves the focus along the list,
// enables the two step items by the position of the field being edited and tells its
// delegate of each step. It never moves the host's views: keeping the edited field in sight
// is the host's job.
//
// The host creates it with initWithArray (which makes the toolbar every field's input
// accessory view) and calls ShowBar from textFieldDidBeginEditing for each field. A field's
// position is its index in the list by identity (the first match); a field that is not in the
// list has none, and then both step items are disabled.

#include <memory>
#include <vector>

#include "core/KeyBoardTopBar/keyBoardTopBarDelegate.h"
#include "ui/BarButtonItem.h"
#include "ui/TextField.h"
#include "ui/Toolbar.h"

class KeyBoardTopBar : public std::enable_shared_from_this<KeyBoardTopBar> {
public:
  using TextFieldList = std::vector<std::shared_ptr<ui::TextField>>;

  static constexpr float kBarHeight = 44;
  static constexpr float kBarWidth = 320;
  static constexpr int kBarStyle = 2;   // black translucent
  static constexpr double kHideSeconds = 0.3;

  // The bar for these fields, in this order; the toolbar becomes each one's accessory view.
  static std::shared_ptr<KeyBoardTopBar> initWithArray(TextFieldList fields);
  // A bar without fields: both step items stay disabled, "完成" still works.
  static std::shared_ptr<KeyBoardTopBar> create();

  KeyBoardTopBar(const KeyBoardTopBar&) = delete;
  KeyBoardTopBar& operator=(const KeyBoardTopBar&) = delete;

  // Appends the field unless that very field is already listed (no accessory view is set).
  void addTextField(const std::shared_ptr<ui::TextField>& textField);
  // Replaces the list (no accessory views are set).
  void setTextFieldArray(TextFieldList fields) { TextFields_ = std::move(fields); }
  void setAllowShowPreAndNext(bool allow) { allowShowPreAndNext_ = allow; }   // effective at the next ShowBar
  bool allowShowPreAndNext() const { return allowShowPreAndNext_; }
  void setIsInNavigationController(bool value) { isInNavigationController_ = value; }
  bool isInNavigationController() const { return isInNavigationController_; }

  // A field began editing: it becomes the current one and the items are brought up to date.
  void ShowBar(const std::shared_ptr<ui::TextField>& textField);
  // The three items' actions.
  void ShowPrevious();
  void ShowNext();
  void HiddenKeyBoard();

  // Index of the field in the list (identity, first match), or -1.
  int positionOf(const ui::TextField* textField) const;

  const std::shared_ptr<ui::Toolbar>& view() const { return view_; }
  const TextFieldList& TextFields() const { return TextFields_; }
  const std::shared_ptr<ui::TextField>& currentTextField() const { return currentTextField_; }
  const std::shared_ptr<ui::BarButtonItem>& prevButtonItem() const { return prevButtonItem_; }
  const std::shared_ptr<ui::BarButtonItem>& nextButtonItem() const { return nextButtonItem_; }
  const std::shared_ptr<ui::BarButtonItem>& hiddenButtonItem() const { return hiddenButtonItem_; }
  std::shared_ptr<keyBoardTopBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<keyBoardTopBarDelegate> delegate) { delegate_ = std::move(delegate); }

private:
  KeyBoardTopBar() = default;
  void build(TextFieldList fields);
  // One step of `delta` (-1 or +1) along the list.
  void step(int delta);

  std::shared_ptr<ui::Toolbar> view_;
  TextFieldList TextFields_;
  std::shared_ptr<ui::TextField> currentTextField_;
  bool allowShowPreAndNext_ = true;
  bool isInNavigationController_ = true;
  std::shared_ptr<ui::BarButtonItem> prevButtonItem_;
  std::shared_ptr<ui::BarButtonItem> nextButtonItem_;
  std::shared_ptr<ui::BarButtonItem> hiddenButtonItem_;
  std::shared_ptr<ui::BarButtonItem> spaceButtonItem_;
  std::weak_ptr<keyBoardTopBarDelegate> delegate_;
};
