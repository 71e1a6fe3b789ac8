#pragma once

// The application delegate the host runs until the app's own shell exists: a window whose
// root is a drawer container with the gallery in the centre stack, a menu on the left (ledge
// 120) and an info screen on the right. Registers GalleryListScreen and GalleryInfoScreen for
// the script's `show`.

#include <memory>

#include "kit/DrawerController.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace host::gallery {

class GalleryDelegate : public ui::ApplicationDelegate {
public:
  bool didFinishLaunchingWithOptions(ui::Application& app, const base::Value& options) override;
  const std::shared_ptr<ui::Window>& window() const { return window_; }
  const std::shared_ptr<kit::DrawerController>& drawer() const { return drawer_; }

private:
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<kit::DrawerController> drawer_;
};

}  // namespace host::gallery
