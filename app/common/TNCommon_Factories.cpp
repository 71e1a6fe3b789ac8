/*
 * Each factory builds one view with the given frame, sets the few properties its kind needs and
 * returns it unattached; the caller adds it to a view hierarchy.
 */
#include "common/TNCommon.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

std::shared_ptr<ui::Button> TNCommon::addButton(gfx::Rect frame, const std::optional<std::string>& title,
                                                const std::optional<std::string>& backGround, int tag,
                                                std::function<void()> action, const std::optional<gfx::Font>& font,
                                                const std::optional<gfx::Color>& textColor) {
  auto button = std::make_shared<ui::Button>(frame);
  // An absent name sets a null background picture for the normal state.
  button->setBackgroundImage(backGround ? gfx::Image::named(*backGround) : nullptr);
  button->setTag(tag);
  // The optional title is passed on as it is, absent included.
  button->setTitle(title);
  if (font) button->titleLabel().setFont(*font);
  if (textColor) button->setTitleColor(*textColor);
  // An empty function adds no target, so the button reacts to no touch.
  if (action) button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside);
  return button;
}

std::shared_ptr<ui::View> TNCommon::addBackView(gfx::Rect frame, gfx::Color backColor) {
  auto view = std::make_shared<ui::View>(frame);
  view->setBackgroundColor(backColor);
  return view;
}

std::shared_ptr<ui::ImageView> TNCommon::addImageView(gfx::Rect frame, const std::string& imageName) {
  auto view = std::make_shared<ui::ImageView>(frame);
  view->setImage(gfx::Image::named(imageName));
  return view;
}

std::shared_ptr<ui::Label> TNCommon::addLabel(gfx::Rect frame, const std::optional<std::string>& title, gfx::Color color,
                                              const gfx::Font& font) {
  auto label = std::make_shared<ui::Label>(frame);
  // An absent title shows as empty text.
  label->setText(title.value_or(""));
  // 0 lines means no line limit, so the text wraps over as many lines as the frame allows.
  label->setNumberOfLines(0);
  label->setFont(font);
  label->setBackgroundColor(gfx::Color::clear());
  label->setTextColor(color);
  return label;
}
