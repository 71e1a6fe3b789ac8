#pragma once

// The side-drawer container: a centre controller over a left and a right drawer. Opening a
// drawer slides the centre aside: right by the left drawer's width (the view's width less the
// left size, so `leftSize` points of the centre stay visible as a ledge), or left by the right
// drawer's width (200 points unless set). Opening and closing animate; closing ends with a
// small bounce past the closed position. Completions run when the animation has ended (on the
// next run-loop pass when there was nothing to animate), in the order they were asked for:
// a request made while an animation runs waits for it.
//
// A drawer's controller gets the appearance calls (will/did appear, will/did disappear) as it
// opens and closes, and its view is loaded and laid out at the drawer's width when it first
// opens. While a drawer is open the visible part of the centre takes no touches; a tap on it
// closes the drawer.

#include <deque>
#include <functional>
#include <memory>

#include "ui/ViewController.h"

namespace kit {

class DrawerController : public ui::ViewController {
public:
  enum class Side { None, Left, Right };
  using Completion = std::function<void(bool finished)>;

  static constexpr float kDefaultLeftSize = 60;
  static constexpr float kDefaultRightDrawerWidth = 200;
  static constexpr double kSlideSeconds = 0.25;
  static constexpr float kBounceDistance = 8;
  static constexpr double kBounceSeconds = 0.1;

  DrawerController(std::shared_ptr<ui::ViewController> centre, std::shared_ptr<ui::ViewController> left,
                   std::shared_ptr<ui::ViewController> right);
  std::string className() const override { return "DrawerController"; }

  // The drawer container `vc` is in (itself included), or null.
  static std::shared_ptr<DrawerController> of(const ui::ViewController& vc);

  const std::shared_ptr<ui::ViewController>& centreViewController() const { return centre_; }
  const std::shared_ptr<ui::ViewController>& leftDrawerViewController() const { return left_; }
  const std::shared_ptr<ui::ViewController>& rightDrawerViewController() const { return right_; }
  void setCentreViewController(std::shared_ptr<ui::ViewController> vc);
  // Replaces the right drawer; when it is open the new controller shows at once.
  void setRightDrawerViewController(std::shared_ptr<ui::ViewController> vc);
  void setLeftDrawerViewController(std::shared_ptr<ui::ViewController> vc);

  // The ledge: how much of the centre stays visible while the left drawer is open.
  float leftSize() const { return leftSize_; }
  void setLeftSize(float ledge);
  float leftDrawerWidth() const;
  float rightDrawerWidth() const { return rightWidth_; }
  void setRightDrawerWidth(float width);

  // The side that is open once the running animation (if any) has ended.
  Side openSide() const { return openSide_; }
  bool isAnimating() const { return animating_; }
  // Where the centre's left edge rests for `side`.
  float centreOffsetFor(Side side) const;

  // Opens `side`, or closes it when it is the open one.
  void toggleDrawerSide(Side side, bool animated, Completion completion = nullptr);
  void openDrawerSide(Side side, bool animated, Completion completion = nullptr);
  // Closes whichever drawer is open, with a bounce when animated.
  void closeDrawerAnimated(bool animated, Completion completion = nullptr);

  bool shouldAutorotate() override;
  unsigned supportedInterfaceOrientations() override;
  std::vector<std::shared_ptr<ui::ViewController>> childrenForAppearance() const override;
  void viewWillLayoutSubviews() override;

  // The views holding each part (for tests and the host).
  const std::shared_ptr<ui::View>& centreContainer() const { return centreBox_; }
  const std::shared_ptr<ui::View>& leftContainer() const { return leftBox_; }
  const std::shared_ptr<ui::View>& rightContainer() const { return rightBox_; }

protected:
  void loadView() override;

private:
  enum class Request { Toggle, Open, Close };
  struct Pending {
    Request request;
    Side side;
    bool animated;
    Completion completion;
  };
  void enqueue(Pending p);
  void runNext();
  void finish(const Completion& completion, bool finished);
  void slideTo(Side side, bool animated, Completion completion);
  void moveCentre(float x);
  std::shared_ptr<ui::View> boxFor(Side side) const;
  std::shared_ptr<ui::ViewController> controllerFor(Side side) const;
  void installChild(const std::shared_ptr<ui::ViewController>& vc, const std::shared_ptr<ui::View>& box);
  void replaceChild(std::shared_ptr<ui::ViewController>& slot, std::shared_ptr<ui::ViewController> vc, Side side);
  void layoutBoxes();
  void updateShield();

  std::shared_ptr<ui::ViewController> centre_, left_, right_;
  std::shared_ptr<ui::View> leftBox_, rightBox_, centreBox_, shield_;
  float leftSize_ = kDefaultLeftSize;
  float rightWidth_ = kDefaultRightDrawerWidth;
  Side openSide_ = Side::None;
  Side animTarget_ = Side::None;
  bool animating_ = false;
  bool running_ = false;   // runNext's loop is on the stack
  bool waiting_ = false;   // a no-op request's completion is still to run
  std::deque<Pending> queue_;
};

const char* sideName(DrawerController::Side side);   // "none", "left", "right"

}  // namespace kit
