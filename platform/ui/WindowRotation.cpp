/*
 * Keeps a window's stack of overlay controllers above its root controller, and lets the topmost
 * overlay (or the root, when the stack is empty) decide whether the interface follows the device's
 * orientation. Orientation notifications reach deviceOrientationDidChange through an observer that
 * is registered once and acts only while the window is key. Presenting an overlay runs the same
 * decision at once. A rotation notifies the deciding controller and its visible children before
 * and after it switches the application's status bar orientation, then marks the window dirty.
 */
#include <algorithm>
#include <functional>

#include "base/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

namespace {

// The controller and its visible children, depth first, parents before children.
void eachVisible(const std::shared_ptr<ViewController>& vc, const std::function<void(ViewController&)>& fn) {
  if (!vc) return;
  fn(*vc);
  for (const auto& child : vc->childrenForAppearance()) eachVisible(child, fn);
}

}  // namespace

void Window::presentOverlayController(std::shared_ptr<ViewController> vc) {
  // A null controller, or one already in the stack, is ignored, so each overlay appears in the
  // stack at most once.
  if (!vc || std::find(overlays_.begin(), overlays_.end(), vc) != overlays_.end()) return;
  overlays_.push_back(vc);
  const auto& view = vc->view();
  view->setFrame(bounds());
  if (visible_) vc->beginAppearanceTransition(true, false);
  addSubview(view);
  if (visible_) vc->endAppearanceTransition();
  // The new screen decides now: it may follow a device that the screen below refused to.
  if (isKeyWindow()) deviceOrientationDidChange();
}

void Window::dismissOverlayController(const ViewController* vc) {
  auto it = std::find_if(overlays_.begin(), overlays_.end(), [vc](const auto& o) { return o.get() == vc; });
  if (it == overlays_.end()) return;
  // The local copy keeps the controller alive through the transition calls after erase drops the
  // stack's reference.
  std::shared_ptr<ViewController> gone = *it;
  overlays_.erase(it);
  if (visible_) gone->beginAppearanceTransition(false, false);
  if (gone->viewIfLoaded()) gone->viewIfLoaded()->removeFromSuperview();
  if (visible_) gone->endAppearanceTransition();
}

std::shared_ptr<ViewController> Window::rotationController() const {
  // The newest overlay decides. With no overlays the root decides, and it may be null.
  return overlays_.empty() ? root_ : overlays_.back();
}

void Window::deviceOrientationDidChange() {
  Application& application = Application::shared();
  InterfaceOrientation from = application.statusBarOrientation();
  InterfaceOrientation to = Device::current().orientation();
  std::shared_ptr<ViewController> decider = rotationController();
  if (to == from || !decider) return;
  // A refusal leaves the status bar orientation as it was, so the next notification or overlay
  // compares against the old orientation again.
  if (!decider->shouldAutorotate() || !(decider->supportedInterfaceOrientations() & orientationMaskBit(to))) return;
  eachVisible(decider, [to](ViewController& vc) { vc.willRotateToInterfaceOrientation(to, kRotationDuration); });
  application.setStatusBarOrientation(to);
  eachVisible(decider, [from](ViewController& vc) { vc.didRotateFromInterfaceOrientation(from); });
  markDirty();
}

void Window::observeDeviceOrientation() {
  // The token is created only on the first call, so repeated calls register one observer.
  if (orientationObserver_) return;
  orientationObserver_ = std::make_shared<int>(0);
  std::weak_ptr<View> weak = weak_from_this();
  base::NotificationCenter::defaultCenter().addObserver(orientationObserver_, kDeviceOrientationDidChangeNotification,
                                                        [weak](const base::Notification&) {
                                                          // The callback holds the window weakly, so the
                                                          // registration does not keep it alive. Once the
                                                          // window is gone, the callback does nothing.
                                                          auto self = std::static_pointer_cast<Window>(weak.lock());
                                                          if (self && self->isKeyWindow()) self->deviceOrientationDidChange();
                                                        });
}

}  // namespace ui
