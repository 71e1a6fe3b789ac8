/*
 * Declares the text field, its delegate protocol and its option enums. Most setters store a value
 * and ask for a redraw. The field takes edits from keyboard input only while isEditing is true,
 * and that flag is set and cleared by becomeFirstResponder and resignFirstResponder. The delegate
 * is held weakly and consulted at each step, and the accessory view is passed to the keyboard when
 * editing begins.
 */
#pragma once
// A one-line editable text. A tap makes it the first responder, which brings up the software
// keyboard (and the field's input accessory view above it); typed text goes into it, Return
// asks the delegate textFieldShouldReturn. Secure entry draws dots. A caret shows at the end
// of the text while editing.

#include <memory>
#include <string>

#include "gfx/Font.h"
#include "gfx/Text.h"
#include "ui/Control.h"

namespace ui {

class TextField;

// Each hook defaults to allowing or ignoring, so a delegate overrides only the steps it cares
// about.
class TextFieldDelegate {
public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  virtual bool textFieldShouldEndEditing(TextField&) { return true; }
  virtual void textFieldDidEndEditing(TextField&) {}
  virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
// Stored by setReturnKeyType. The field's own input and drawing code never reads it.
enum class ReturnKeyType { Default = 0, Go = 1, Google = 2, Join = 3, Next = 4, Route = 5, Search = 6, Send = 7, Yahoo = 8, Done = 9 };
enum class ContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };
// The values are not contiguous, so casts from integers must use the listed numbers.
enum class KeyboardType { Default = 0, NumberPad = 4, PhonePad = 5, EmailAddress = 7 };

class TextField : public Control {
public:
  explicit TextField(gfx::Rect frame = {});
  ~TextField() override;
  std::string className() const override { return "TextField"; }

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string p);
  const gfx::Font& font() const { return font_; }
  void setFont(gfx::Font f);
  gfx::Color textColor() const { return textColor_; }
  void setTextColor(gfx::Color c);
  gfx::TextAlign textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlign a);
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle s);
  ReturnKeyType returnKeyType() const { return returnKey_; }
  // Stores the value only, with no redraw, because nothing the field draws depends on it.
  void setReturnKeyType(ReturnKeyType t) { returnKey_ = t; }
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
  ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
  void setContentVerticalAlignment(ContentVerticalAlignment a);
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool on);
  bool clearsOnBeginEditing() const { return clearsOnBegin_; }
  // Takes effect the next time editing begins, when the current text is wiped.
  void setClearsOnBeginEditing(bool on) { clearsOnBegin_ = on; }

  void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  // Shown right above the keyboard while this field is the first responder.
  const std::shared_ptr<View>& inputAccessoryView() const { return accessory_; }
  // Is read when editing begins, so replacing the view while editing does not change what the
  // keyboard shows.
  void setInputAccessoryView(std::shared_ptr<View> v) { accessory_ = std::move(v); }

  bool isEditing() const { return editing_; }
  // Mirrors the enabled check in becomeFirstResponder, which also needs a window.
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  // Keyboard input (the window routes it to the first responder).
  void insertText(const std::string& utf8);
  void deleteBackward();
  void returnKeyPressed();

  void dumpFields(base::Value::Dict& node) const override;

protected:
  void draw(gfx::Canvas& canvas) override;
  void didTapInside() override;

private:
  gfx::Rect textRect() const;
  std::string displayText() const;

  // Holds UTF-8 text. Deleting and secure display both work in code points, not bytes.
  std::string text_;
  std::string placeholder_;
  gfx::Font font_ = gfx::Font::systemFont(17);
  gfx::Color textColor_ = gfx::Color::black();
  gfx::TextAlign alignment_ = gfx::TextAlign::Left;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  ReturnKeyType returnKey_ = ReturnKeyType::Default;
  KeyboardType keyboardType_ = KeyboardType::Default;
  // Defaults to Top, not to the enum's first value, Center.
  ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Top;
  bool secure_ = false;
  bool clearsOnBegin_ = false;
  // Is true only between a successful becomeFirstResponder and resignFirstResponder. insertText,
  // deleteBackward and returnKeyPressed do nothing while it is false.
  bool editing_ = false;
  // Is not owned. Once the delegate is gone, every check passes and every notification is skipped.
  std::weak_ptr<TextFieldDelegate> delegate_;
  std::shared_ptr<View> accessory_;
};

}  // namespace ui
