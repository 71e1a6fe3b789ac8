/*
 * Replaces a navigation item's title with a styled label that is shrunk to fit its text.
 */
#include "extendUI/NavigationItemAddition.h"

#include "ui/Label.h"

namespace NavigationItemAddition {

void setTitle(ui::NavigationItem& item, const std::optional<std::string>& title) {
  // Cleared first, so an older title view goes even if making the new one fails.
  item.setTitleView(nullptr);
  auto label = std::make_shared<ui::Label>(gfx::Rect{0, 0, 320, 44});
  label->setTextAlignment(gfx::TextAlign::Center);
  label->setTextColor(gfx::Color::white());
  label->setFont(gfx::Font::boldSystemFont(20));
  label->setBackgroundColor(gfx::Color::clear());
  if (title) label->setText(*title);
  // Shrinks the 320×44 frame to the text; with no title the label has no text.
  label->sizeToFit();
  item.setTitleView(label);
}

}  // namespace NavigationItemAddition
