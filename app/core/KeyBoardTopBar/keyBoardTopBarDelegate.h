#pragma once
// What the keyboard form bar tells its host. Every operation is optional (the defaults do
// nothing); each receives the field concerned, which may be null for "完成" on a bar that has
// not seen a field yet.

#include <memory>

namespace ui {
class TextField;
}

class keyBoardTopBarDelegate {
public:
  virtual ~keyBoardTopBarDelegate() = default;
  // "完成": before the current field gives up the keyboard.
  virtual void keyBoardTopBarConfirmClicked(const std::shared_ptr<ui::TextField>& textField) {}
  // "上一项" / "下一项": the new current field, after the old one gave up the keyboard and
  // before the new one takes it.
  virtual void keyBoardTopBarPrevious(const std::shared_ptr<ui::TextField>& textField) {}
  virtual void keyBoardTopBarNext(const std::shared_ptr<ui::TextField>& textField) {}
  // The same fields again at the end of the step, once the bar shows them as current.
  virtual void keyBoardTopBarButtonPrevious(const std::shared_ptr<ui::TextField>& textField) {}
  virtual void keyBoardTopBarButtonNext(const std::shared_ptr<ui::TextField>& textField) {}
};
