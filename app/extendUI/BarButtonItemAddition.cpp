/*
 * Wraps buttons as bar button items whose custom view is that button: the titled back and right
 * buttons come from ButtonAddition, and the picture button is built here.
 */
#include "extendUI/BarButtonItemAddition.h"

#include "gfx/Image.h"

namespace BarButtonItemAddition {

std::shared_ptr<ui::BarButtonItem> backBarButtonItemWithTitle(const std::string& title, Action action, ui::ControlEvent event) {
  return std::make_shared<ui::BarButtonItem>(ButtonAddition::backButtonWithTitle(title, std::move(action), event));
}

std::shared_ptr<ui::BarButtonItem> backBarButtonItemWithTarget(Action action, ui::ControlEvent event) {
  // Same as backBarButtonItemWithTitle, with a fixed title.
  return backBarButtonItemWithTitle("返回", std::move(action), event);
}

std::shared_ptr<ui::BarButtonItem> rightBarButtonItemWithTitle(const std::string& title, Action action, ui::ControlEvent event) {
  return std::make_shared<ui::BarButtonItem>(ButtonAddition::rightButtonWithTitle(title, std::move(action), event));
}

std::shared_ptr<ui::BarButtonItem> rightBarButtonItemWithImage(const std::string& imageName, Action action, ui::ControlEvent event) {
  // Unlike the titled buttons, this one has a fixed frame, no title and no font.
  auto button = std::make_shared<ui::Button>(gfx::Rect{10, 6, 70, 30});
  button->setBackgroundImage(gfx::Image::named(imageName));
  // An empty action adds no target, so the button does nothing when tapped.
  if (action) button->addTarget(std::move(action), event);
  return std::make_shared<ui::BarButtonItem>(button);
}

}  // namespace BarButtonItemAddition
