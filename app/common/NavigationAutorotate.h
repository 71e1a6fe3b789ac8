#pragma once
// The rotation answers of a navigation stack are those of the screen on top of it, so that
// the screen the reader sees decides (the home feed refuses, other screens allow).
// ui::NavigationController already answers this way; these are the operations by name.

#include "ui/NavigationController.h"

namespace NavigationAutorotate {

// The top screen's shouldAutorotate (the platform's default when the stack is empty).
bool shouldAutorotate(const ui::NavigationController& navigation);
// The top screen's supportedInterfaceOrientations (the platform's default when empty).
unsigned supportedInterfaceOrientations(const ui::NavigationController& navigation);

}  // namespace NavigationAutorotate
