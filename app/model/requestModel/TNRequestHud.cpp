/*
 * Finds the application's window through the shared delegate and either adds one progress overlay
 * to it or hides all of them; each call does nothing when there is no delegate or window.
 */
#include "model/requestModel/TNRequestHud.h"

#include "kit/ProgressHud.h"
#include "root/TNAppDelegate.h"

namespace TNRequestHud {

namespace {

std::shared_ptr<ui::Window> window() {
  std::shared_ptr<TNAppDelegate> delegate = TNAppDelegate::shareApplication();
  return delegate ? delegate->window() : nullptr;
}

}  // namespace

void show() {
  if (auto target = window()) kit::ProgressHud::showHUDAddedTo(target, true);
}

void hideAll() {
  if (auto target = window()) kit::ProgressHud::hideAllHUDsForView(target, true);
}

}  // namespace TNRequestHud
