#pragma once
// Bar button items whose custom view is one of the navigation-bar buttons.

#include <memory>
#include <string>

#include "extendUI/ButtonAddition.h"
#include "ui/BarButtonItem.h"

namespace BarButtonItemAddition {

using ButtonAddition::Action;

std::shared_ptr<ui::BarButtonItem> backBarButtonItemWithTitle(const std::string& title, Action action, ui::ControlEvent event);
// The back item with the title "返回".
std::shared_ptr<ui::BarButtonItem> backBarButtonItemWithTarget(Action action, ui::ControlEvent event);
std::shared_ptr<ui::BarButtonItem> rightBarButtonItemWithTitle(const std::string& title, Action action, ui::ControlEvent event);
// A custom button (10, 6, 70, 30) with the named picture as its background.
std::shared_ptr<ui::BarButtonItem> rightBarButtonItemWithImage(const std::string& imageName, Action action, ui::ControlEvent event);

}  // namespace BarButtonItemAddition
