#pragma once
// A stack of controllers with a navigation bar (0, 20, W, 44). The top controller's view
// fills the container (0, 0, W, H); when its extended-layout edges leave out the top it
// starts below the bar, (0, 64, W, H-64), or below the status bar (0, 20, W, H-20) while the
// bar is hidden. push/pop slide over 0.35 s (animated) and run their completion when the
// slide has ended; the bar hides and shows over 0.2 s. Rotation questions go to the top
// controller.

#include <functional>
#include <memory>
#include <vector>

#include "ui/ViewController.h"

namespace ui {

class NavigationBar;

class NavigationController : public ViewController {
public:
  explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
  std::string className() const override { return "NavigationController"; }

  static constexpr double kTransitionDuration = 0.35;
  static constexpr double kBarAnimationDuration = 0.2;
  static constexpr float kBarHeight = 44;

  void pushViewController(std::shared_ptr<ViewController> vc, bool animated, std::function<void()> completion = nullptr);
  // Returns the popped controller (nullptr at the root).
  std::shared_ptr<ViewController> popViewController(bool animated, std::function<void()> completion = nullptr);
  std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated = false);
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  std::shared_ptr<ViewController> topViewController() const;
  bool isTransitioning() const { return transitioning_ > 0; }

  NavigationBar& navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);

  bool shouldAutorotate() override;
  unsigned supportedInterfaceOrientations() override;
  std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

  // Frame of `vc`'s view inside the container for the current bar state.
  gfx::Rect frameForChild(const ViewController& vc) const;
  void layoutChildren();

protected:
  void loadView() override;

private:
  void install(const std::shared_ptr<ViewController>& vc);
  void adoptChildren();
  void updateBar();
  void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool push,
                  bool animated, std::function<void()> completion);
  gfx::Rect barFrame(bool hidden) const;

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> bar_;
  bool barHidden_ = false;
  int transitioning_ = 0;
};

}  // namespace ui
