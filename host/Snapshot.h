#pragma once

#include <string>

namespace ui {
class Window;
}

namespace host {

// Draws the whole window at `scale` pixels a point and writes it as PNG (parent folders are
// made). False with a message on failure.
bool writeSnapshot(ui::Window& window, float scale, const std::string& path, std::string* error);

}  // namespace host
