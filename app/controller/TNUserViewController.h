#pragma once
// The user centre (left drawer), as far as the launch needs it: a dark screen at the root of
// the left navigation stack. Its sign-in area, settings and actions come with its own work.

#include "root/TNRootViewController.h"

class TNUserViewController : public TNRootViewController {
public:
  TNUserViewController();

protected:
  void viewDidLoad() override;
};
