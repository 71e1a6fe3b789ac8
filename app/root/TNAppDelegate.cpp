#include "root/TNAppDelegate.h"

std::shared_ptr<TNAppDelegate> TNAppDelegate::shareApplication() {
  return std::dynamic_pointer_cast<TNAppDelegate>(ui::Application::shared().delegate());
}
