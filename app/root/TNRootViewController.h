#pragma once
// Base of every screen: a black view, the two ways of telling the user something (a modal
// alert "提示" with one button "确定", and a toast), permission to rotate, the screen's content
// height and a weak handle on the screen for its callbacks and delegates.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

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

  // `action(screen, arguments...)` as a callback that does not keep this screen alive: once the
  // screen is gone, calling it does nothing. `Self` is the screen's own class.
  template <class Self, class Action>
  auto weakly(Action action) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return [weak, action = std::move(action)]<class... Args>(Args&&... args)
             requires std::is_invocable_v<const Action&, Self&, Args...>
    {
      if (auto self = std::static_pointer_cast<Self>(weak.lock())) action(*self, std::forward<Args>(args)...);
    };
  }
  // A request's failure callback: the message as a notice, while this screen is alive.
  std::function<void(const std::string&)> noticeWhileAlive();
  // This screen as one of its own classes or delegate interfaces, held weakly (for callbacks
  // and delegates that must not keep it alive). Not from a constructor.
  template <class T>
  std::weak_ptr<T> weakAs() {
    return std::weak_ptr<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
  }
};
