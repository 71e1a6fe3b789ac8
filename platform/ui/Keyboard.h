#pragma once
// The software keyboard of a window: 216 points at the bottom, shown while a text field is
// the first responder. Showing posts kKeyboardWillShowNotification and hiding
// kKeyboardWillHideNotification through base::NotificationCenter, synchronously, with the
// user info {kKeyboardFrameEndUserInfoKey: [x, y, w, h] (window points),
// kKeyboardAnimationDurationUserInfoKey: 0.25}; the Did* notifications follow when the slide
// has ended. The field's input accessory view sits right above the keyboard.

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

inline constexpr const char* kKeyboardWillShowNotification = "KeyboardWillShow";
inline constexpr const char* kKeyboardDidShowNotification = "KeyboardDidShow";
inline constexpr const char* kKeyboardWillHideNotification = "KeyboardWillHide";
inline constexpr const char* kKeyboardDidHideNotification = "KeyboardDidHide";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "KeyboardFrameEnd";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "KeyboardAnimationDuration";

class Keyboard : public View {
public:
  static constexpr float kHeight = 216;
  static constexpr double kDuration = 0.25;

  Keyboard();
  std::string className() const override { return "Keyboard"; }

  bool isShown() const { return shown_; }
  // Frame where the keyboard rests when shown, in window points.
  gfx::Rect shownFrame() const;
  const std::shared_ptr<View>& accessoryView() const { return accessory_; }

  // Called by the window when the first responder changes.
  void show(View& window, std::shared_ptr<View> accessory);
  void hide(View& window);

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  void post(const char* name, gfx::Rect endFrame);
  float windowHeight_ = 568;
  bool shown_ = false;
  std::shared_ptr<View> accessory_;
};

}  // namespace ui
