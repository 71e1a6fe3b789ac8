#pragma once
// Base of every screen: a black view, the two ways of telling the user something (a modal
// alert "提示" with one button "确定", and a toast), and permission to rotate.

#include <memory>
#include <string>

#include "ui/AlertView.h"
#include "ui/ViewController.h"

class TNRootViewController : public ui::ViewController {
public:
  explicit TNRootViewController(std::string interfaceName = {});

  void showAlert(const std::string& message);
  // The alert reports its button to `delegate` (may be empty).
  void showAlert(std::weak_ptr<ui::AlertViewDelegate> delegate, const std::string& message);
  void showNotice(const std::string& message);

  bool shouldAutorotate() override;

protected:
  void viewDidLoad() override;
};
