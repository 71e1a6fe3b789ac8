/*
 * Builds the navigation-bar buttons from one shared helper that sets frame, 14-point title, title
 * colour, shadow and background picture. The back button adds a left title inset; the right button
 * differs only in frame, colour and picture.
 */
#include "extendUI/ButtonAddition.h"

#include "gfx/Image.h"

namespace ButtonAddition {

namespace {

// The title shadow takes the same colour as the title, offset one point up.
std::shared_ptr<ui::Button> barButton(gfx::Rect frame, const std::string& title, gfx::Color color,
                                      const char* background, Action action, ui::ControlEvent event) {
  auto button = std::make_shared<ui::Button>(frame);
  button->titleLabel().setFont(gfx::Font::systemFont(14));
  button->setTitleShadowColor(color);
  button->setTitleShadowOffset({0, -1});
  button->setTitle(title);
  button->setTitleColor(color);
  button->setBackgroundImage(gfx::Image::named(background));
  // An empty action adds no target, so the button stays inert.
  if (action) button->addTarget(std::move(action), event);
  return button;
}

}  // namespace

std::shared_ptr<ui::Button> backButtonWithTitle(const std::string& title, Action action, ui::ControlEvent event) {
  auto button = barButton({0, 0, 23, 18.5f}, title, gfx::Color::white(), "contextBack.png", std::move(action), event);
  // Shifts the title 5 points right, clear of the picture's arrow.
  button->setTitleEdgeInsets({0, 5, 0, 0});
  return button;
}

std::shared_ptr<ui::Button> backButtonWithTarget(Action action, ui::ControlEvent event) {
  // An empty title, so only the background picture shows.
  return backButtonWithTitle("", std::move(action), event);
}

std::shared_ptr<ui::Button> rightButtonWithTitle(const std::string& title, Action action, ui::ControlEvent event) {
  return barButton({0, 0, 23, 18}, title, gfx::Color::black(), "contextButton.png", std::move(action), event);
}

}  // namespace ButtonAddition
