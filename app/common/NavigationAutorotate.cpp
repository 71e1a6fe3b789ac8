/*
 * Both answers come from the stack's top view controller; when the stack is empty, they fall back
 * to allowing rotation in every orientation but upside-down.
 */
#include "common/NavigationAutorotate.h"

namespace NavigationAutorotate {

bool shouldAutorotate(const ui::NavigationController& navigation) {
  auto top = navigation.topViewController();
  return top ? top->shouldAutorotate() : true;
}

unsigned supportedInterfaceOrientations(const ui::NavigationController& navigation) {
  auto top = navigation.topViewController();
  return top ? top->supportedInterfaceOrientations() : ui::InterfaceOrientationMask::AllButUpsideDown;
}

}  // namespace NavigationAutorotate
