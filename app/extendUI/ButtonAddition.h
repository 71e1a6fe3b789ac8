#pragma once
// Factories of the navigation-bar buttons. The target and action of the platform become one
// callback run for the given control event.

#include <functional>
#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Control.h"

namespace ButtonAddition {

using Action = std::function<void()>;

// (0, 0, 23, 18.5), "contextBack.png" behind a white 14-point title inset 5 from the left,
// white title shadow at (0, -1).
std::shared_ptr<ui::Button> backButtonWithTitle(const std::string& title, Action action, ui::ControlEvent event);
std::shared_ptr<ui::Button> backButtonWithTarget(Action action, ui::ControlEvent event);   // empty title
// (0, 0, 23, 18), "contextButton.png" behind a black 14-point title, black shadow at (0, -1).
std::shared_ptr<ui::Button> rightButtonWithTitle(const std::string& title, Action action, ui::ControlEvent event);

}  // namespace ButtonAddition
