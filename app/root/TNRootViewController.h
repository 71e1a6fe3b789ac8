#pragma once
// Base of every screen: a black view, the two ways of telling the user something (a modal
// alert "提示" with one button "确定", and a toast), permission to rotate, the screen's content
// height and a weak handle on the screen for its callbacks and delegates.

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
  // C, the height a screen has below the status bar: 548 on a tall screen, 460 otherwise.
  static float contentHeight();

  bool shouldAutorotate() override;

protected:
  void viewDidLoad() override;

  // This screen as one of its own classes or delegate interfaces, held weakly (for callbacks
  // and delegates that must not keep it alive). Not from a constructor.
  template <class T>
  std::weak_ptr<T> weakAs() {
    return std::weak_ptr<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
  }
};
