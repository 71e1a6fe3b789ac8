#pragma once

// The automation dump: the whole visible state as one JSON object with the fields
// time, screen, drawer, alerts, toasts, hud, keyboard, firstResponder, view and opened (the
// addresses handed to the host's openURL so far).

#include <memory>
#include <string>

#include "base/Value.h"

namespace ui {
class Window;
class ViewController;
}  // namespace ui

namespace host {

base::Value dumpState(const ui::Window& window, float scale);
bool writeDump(const ui::Window& window, float scale, const std::string& path, std::string* error);

// The class names of a side of the drawer: a navigation stack root to top, a plain
// controller as itself, nothing as [].
base::Value stackNames(const std::shared_ptr<ui::ViewController>& vc);

}  // namespace host
