/*
 * Builds the form bar's toolbar and items, tracks the field being edited and moves the focus one
 * step along the list. initWithArray makes the bar first and only then builds it, because the item
 * actions capture a weak pointer, and that exists only once a shared_ptr owns the bar. ShowBar
 * records the current field and picks which items show and which are enabled. step and
 * HiddenKeyBoard act on that current field and notify the delegate, holding the bar alive across
 * those calls.
 */
#include "core/KeyBoardTopBar/KeyBoardTopBar.h"

#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Window.h"

// Construction and build are split because weak_from_this gives an empty pointer inside the
// constructor, so build must run after the shared_ptr owns the bar.
std::shared_ptr<KeyBoardTopBar> KeyBoardTopBar::initWithArray(TextFieldList fields) {
  std::shared_ptr<KeyBoardTopBar> bar(new KeyBoardTopBar());
  bar->build(std::move(fields));
  return bar;
}

std::shared_ptr<KeyBoardTopBar> KeyBoardTopBar::create() { return initWithArray({}); }

void KeyBoardTopBar::build(TextFieldList fields) {
  // The items act on the bar without keeping it alive: the fields keep the toolbar.
  std::weak_ptr<KeyBoardTopBar> weak = weak_from_this();
  // Turns a member action into an item callback; once the bar is gone the lock fails and a tap
  // does nothing.
  auto on = [weak](void (KeyBoardTopBar::*action)()) {
    return [weak, action] {
      if (auto self = weak.lock()) ((*self).*action)();
    };
  };
  prevButtonItem_ = std::make_shared<ui::BarButtonItem>("上一项", ui::BarButtonItemStyle::Bordered,
                                                        on(&KeyBoardTopBar::ShowPrevious));
  nextButtonItem_ = std::make_shared<ui::BarButtonItem>("下一项", ui::BarButtonItemStyle::Bordered,
                                                        on(&KeyBoardTopBar::ShowNext));
  hiddenButtonItem_ = std::make_shared<ui::BarButtonItem>("完成", ui::BarButtonItemStyle::Done,
                                                          on(&KeyBoardTopBar::HiddenKeyBoard));
  spaceButtonItem_ = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace);

  // Starts at y 480, the same bottom that HiddenKeyBoard falls back to when there is no key
  // window.
  view_ = std::make_shared<ui::Toolbar>(gfx::Rect(0, 480, kBarWidth, kBarHeight));
  view_->setBarStyle(kBarStyle);
  view_->setItems({prevButtonItem_, nextButtonItem_, spaceButtonItem_, hiddenButtonItem_});

  allowShowPreAndNext_ = true;
  TextFields_ = std::move(fields);
  isInNavigationController_ = true;
  currentTextField_.reset();
  // Null entries stay in the list and still take a position, but get no accessory view.
  for (const auto& field : TextFields_) {
    if (field) field->setInputAccessoryView(view_);
  }
}

void KeyBoardTopBar::addTextField(const std::shared_ptr<ui::TextField>& textField) {
  // Duplicates by identity are dropped; a second null pointer matches the first null entry, so at
  // most one null is appended.
  if (positionOf(textField.get()) < 0) TextFields_.push_back(textField);
}

int KeyBoardTopBar::positionOf(const ui::TextField* textField) const {
  for (size_t i = 0; i < TextFields_.size(); ++i) {
    if (TextFields_[i].get() == textField) return static_cast<int>(i);
  }
  return -1;
}

void KeyBoardTopBar::ShowBar(const std::shared_ptr<ui::TextField>& textField) {
  currentTextField_ = textField;
  if (allowShowPreAndNext_) {
    view_->setItems({prevButtonItem_, nextButtonItem_, spaceButtonItem_, hiddenButtonItem_});
  } else {
    view_->setItems({spaceButtonItem_, hiddenButtonItem_});
  }
  // With three fields and the middle one edited, p = 1: prev is enabled (1 > 0) and next too (1 <
  // 2); on the last field p = 2 disables next; a field outside the list gives p = -1 and disables
  // both.
  const int p = textField ? positionOf(textField.get()) : -1;
  const int count = static_cast<int>(TextFields_.size());
  prevButtonItem_->setEnabled(p > 0);
  nextButtonItem_->setEnabled(p >= 0 && p < count - 1);
}

void KeyBoardTopBar::ShowPrevious() { step(-1); }

void KeyBoardTopBar::ShowNext() { step(+1); }

void KeyBoardTopBar::step(int delta) {
  auto keep = shared_from_this();   // the delegate may let go of the bar meanwhile
  // Nothing happens when no field is current, the current one has left the list, or the target
  // falls off an end: from the first field, delta -1 gives target -1.
  const int p = currentTextField_ ? positionOf(currentTextField_.get()) : -1;
  const int target = p + delta;
  if (p < 0 || target < 0 || target >= static_cast<int>(TextFields_.size())) return;
  const std::shared_ptr<ui::TextField> from = TextFields_[static_cast<size_t>(p)];
  const std::shared_ptr<ui::TextField> to = TextFields_[static_cast<size_t>(target)];
  if (from) from->resignFirstResponder();
  auto delegate = delegate_.lock();
  if (delegate) delta < 0 ? delegate->keyBoardTopBarPrevious(to) : delegate->keyBoardTopBarNext(to);
  if (to) to->becomeFirstResponder();
  // Sets the current field directly, so the step does not rely on the new field's begin-editing
  // callback calling ShowBar.
  ShowBar(to);
  // Looked up again because the first notice or the focus change may have released the delegate.
  delegate = delegate_.lock();
  if (delegate) delta < 0 ? delegate->keyBoardTopBarButtonPrevious(to) : delegate->keyBoardTopBarButtonNext(to);
}

void KeyBoardTopBar::HiddenKeyBoard() {
  auto keep = shared_from_this();
  // Copied so the same field is told and resigned even if the delegate changes the current field
  // meanwhile.
  const std::shared_ptr<ui::TextField> current = currentTextField_;
  if (auto delegate = delegate_.lock()) delegate->keyBoardTopBarConfirmClicked(current);
  if (current) current->resignFirstResponder();
  auto window = ui::Application::shared().keyWindow();
  // The toolbar slides to y = window height, just below the visible area; 480 is used without a
  // key window.
  const float bottom = window ? window->frame().height() : 480;
  auto toolbar = view_;
  ui::animate(kHideSeconds, [&] { toolbar->setFrame({0, bottom, kBarWidth, kBarHeight}); });
}
