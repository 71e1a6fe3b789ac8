#pragma once
// The "关于我们" page, pushed on the centre stack by the user centre: the content of its
// interface file (our own about text and the version) under the navigation bar, which it
// shows, with a back button that pops it.

#include <memory>

#include "root/TNRootViewController.h"

class TNAboutViewController : public TNRootViewController {
public:
  static constexpr const char* kInterfaceName = "TNAboutViewController";
  static constexpr const char* kTitle = "关于我们";

  TNAboutViewController();

  // Gives the drawer container its left size back, then pops this page from the centre stack.
  void back();

protected:
  void viewDidLoad() override;
};
