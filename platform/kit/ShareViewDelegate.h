#pragma once

// How an application dresses the sharing kit's own screens, and the authorisation options
// that carry its delegate to them.

#include <memory>

#include "kit/ShareContent.h"
#include "ui/InterfaceOrientation.h"

namespace ui {
class ViewController;
}

namespace kit {

class ShareViewDelegate {
public:
  virtual ~ShareViewDelegate() = default;
  // One of the kit's screens (a controller inside a navigation stack) is about to show.
  virtual void willDisplay(ui::ViewController& screen, ShareType type) {}
  // One of the kit's screens is about to turn to `orientation`.
  virtual void willRotate(ui::ViewController& screen, ui::InterfaceOrientation orientation, ShareType type) {}
};

struct AuthOptions {
  // The first share to a target asks the user to authorise it.
  bool autoAuth = true;
  bool allowCallback = false;
  int authViewStyle = 0;
  // The authorisation screen's own delegate and the authorisation manager's; both, where set,
  // hear the authorisation screen's display and rotation calls. Not owned.
  std::weak_ptr<ShareViewDelegate> viewDelegate;
  std::weak_ptr<ShareViewDelegate> managerViewDelegate;
};

}  // namespace kit
