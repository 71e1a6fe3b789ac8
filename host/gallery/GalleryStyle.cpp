/*
 * Builds the gallery's buttons and labels in one shared look: white text, system fonts, and
 * rounded buttons on kBarColor.
 */
#include "GalleryStyle.h"

namespace host::gallery {

std::shared_ptr<ui::Button> makeButton(gfx::Rect frame, const std::string& title, std::function<void()> action) {
  auto b = std::make_shared<ui::Button>(frame);
  b->setTitle(title);
  b->setTitleColor(gfx::Color::white());
  // Highlighted titles dim to light gray, so a press shows before the action runs on touch-up
  // inside.
  b->setTitleColor(gfx::Color::lightGray(), ui::ControlState::Highlighted);
  b->setBackgroundColor(kBarColor);
  b->layer().setCornerRadius(6);
  b->addTarget(ui::Control::Action(std::move(action)), ui::ControlEvent::TouchUpInside);
  return b;
}

std::shared_ptr<ui::Label> makeLabel(gfx::Rect frame, const std::string& text, float size, bool bold) {
  auto l = std::make_shared<ui::Label>(frame);
  l->setText(text);
  l->setFont(bold ? gfx::Font::boldSystemFont(size) : gfx::Font::systemFont(size));
  l->setTextColor(gfx::Color::white());
  return l;
}

}  // namespace host::gallery
