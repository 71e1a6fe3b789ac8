/*
 * Renders the whole window offscreen at a requested scale and saves it as PNG. It creates the
 * parent folders first. The window's own scale is changed only for the render and then put back.
 */
#include "Snapshot.h"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "gfx/Surface.h"
#include "ui/Window.h"

namespace host {

bool writeSnapshot(ui::Window& window, float scale, const std::string& path, std::string* error) {
  gfx::Rect b = window.bounds();
  // The pixel size is the point size times the scale, rounded; 320 × 480 points at scale 2 gives
  // 640 × 960.
  gfx::Surface surface(int(std::lround(b.width() * scale)), int(std::lround(b.height() * scale)));
  float previous = window.scale();
  window.setScale(scale);
  window.render(surface, true);
  window.setScale(previous);
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // A folder failure lands in ec and is not reported here; only the PNG write decides the result.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!surface.writePng(path)) {
    if (error) *error = fmt::format("cannot write the snapshot '{}'", path);
    return false;
  }
  return true;
}

}  // namespace host
