/*
 * Keeps a stack of child controllers and shows the top one's view in a container beneath a
 * NavigationBar, whose back button pops. loadView builds the container and the bar, adopts every
 * stacked controller as a child and installs the top view. Until the view loads, push, pop and
 * setViewControllers only edit the stack. Afterwards push and pop go through transition, which
 * inserts the incoming view, brackets appearance calls, updates the bar, slides both views and
 * removes the outgoing view when done. The container's layoutSubviews calls layoutChildren, so the
 * top view follows size changes and bar changes.
 */
#include "ui/NavigationController.h"

#include <algorithm>

#include "base/RunLoop.h"
#include "ui/Animation.h"
#include "ui/NavigationBar.h"
#include "ui/Screen.h"

namespace ui {

namespace {
// The container view re-lays the top child out when its size changes.
class ContainerView : public View {
public:
  // The controller is held weakly because the controller owns this view, and a strong pointer
  // would make a cycle.
  explicit ContainerView(gfx::Rect frame, std::weak_ptr<ViewController> nav) : View(frame), nav_(std::move(nav)) {}
  void layoutSubviews() override {
    // The cast holds because only NavigationController::loadView creates this view, passing its
    // own weak_from_this.
    if (auto nav = std::static_pointer_cast<NavigationController>(nav_.lock())) nav->layoutChildren();
  }

private:
  std::weak_ptr<ViewController> nav_;
};
}  // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
  // A null root leaves the stack empty.
  if (root) stack_.push_back(std::move(root));
}

// Makes children of controllers placed in stack_ directly, by the constructor or by
// setViewControllers. Controllers already parented here are skipped, so none is added twice.
void NavigationController::adoptChildren() {
  for (auto& vc : stack_)
    if (vc->parentViewController().get() != this) addChildViewController(vc);
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

NavigationBar& NavigationController::navigationBar() {
  // Forces the view to load so that bar_ exists before it is dereferenced.
  view();
  return *bar_;
}

gfx::Rect NavigationController::barFrame(bool hidden) const {
  float w = viewIfLoaded() ? viewIfLoaded()->frame().width() : Screen::main().bounds().width();
  // A hidden bar is not collapsed but parked above the screen, at y = 20 - 44 = -24, so animating
  // between the two frames slides it.
  return {0, hidden ? Screen::kStatusBarHeight - kBarHeight : Screen::kStatusBarHeight, w, kBarHeight};
}

void NavigationController::loadView() {
  auto container = std::make_shared<ContainerView>(Screen::main().bounds(), weak_from_this());
  container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  setView(container);
  // Created after setView, so barFrame takes its width from the container.
  bar_ = std::make_shared<NavigationBar>(barFrame(barHidden_));
  bar_->setHidden(barHidden_);
  bar_->setAutoresizingMask(Autoresizing::FlexibleWidth);
  container->addSubview(bar_);
  adoptChildren();
  if (auto top = topViewController()) install(top);
  updateBar();
}

gfx::Rect NavigationController::frameForChild(const ViewController& vc) const {
  gfx::Rect b = viewIfLoaded() ? viewIfLoaded()->bounds() : Screen::main().bounds();
  // A child that extends under the top fills the container from y 0, behind the bar.
  if (vc.edgesForExtendedLayout() & RectEdge::Top) return {0, 0, b.width(), b.height()};
  // Example: container height 568 with the bar shown gives top 64 and frame (0, 64, w, 504).
  float top = barHidden_ ? Screen::kStatusBarHeight : Screen::kStatusBarHeight + kBarHeight;
  return {0, top, b.width(), b.height() - top};
}

void NavigationController::install(const std::shared_ptr<ViewController>& vc) {
  const auto& v = vc->view();
  v->setFrame(frameForChild(*vc));
  // Inserted below the bar so the bar stays in front of every child view.
  viewIfLoaded()->insertSubviewBelow(v, bar_.get());
}

void NavigationController::layoutChildren() {
  auto top = topViewController();
  // Does nothing until the bar exists and the top view is loaded and sits in this container.
  if (!top || !bar_ || !top->isViewLoaded()) return;
  if (top->viewIfLoaded()->superviewPtr() != viewIfLoaded().get()) return;
  gfx::Rect f = frameForChild(*top);
  gfx::Rect cur = top->viewIfLoaded()->frame();
  // The current x is kept, so a view that is partway through a slide is not snapped back. Only y
  // and size follow the bar state.
  top->viewIfLoaded()->setFrame({cur.x(), f.y(), f.width(), f.height()});
}

void NavigationController::updateBar() {
  if (!bar_) return;
  auto top = topViewController();
  // The back button takes its title from the controller second from the top.
  std::shared_ptr<NavigationItem> back = stack_.size() > 1 ? stack_[stack_.size() - 2]->navigationItemPtr() : nullptr;
  std::weak_ptr<ViewController> weak = weak_from_this();
  bar_->showItem(top ? top->navigationItemPtr() : nullptr, back, [weak] {
    // The back button always pops with animation. The weak capture means a tap after the
    // controller is gone does nothing.
    if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) self->popViewController(true);
  });
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> vc, bool animated, std::function<void()> completion) {
  // A null controller, or one already in the stack, is ignored and its completion never runs.
  if (!vc || std::find(stack_.begin(), stack_.end(), vc) != stack_.end()) return;
  adoptChildren();
  auto from = topViewController();
  stack_.push_back(vc);
  addChildViewController(vc);
  // With no view loaded, or nothing to slide from, there is no transition. The completion is
  // posted to the main run loop, so it runs after this call returns, as it does on the animated
  // path.
  if (!isViewLoaded() || !from) {
    if (isViewLoaded()) {
      install(vc);
      updateBar();
    }
    if (completion) base::RunLoop::main().post(std::move(completion));
    return;
  }
  transition(from, vc, true, animated, std::move(completion));
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated, std::function<void()> completion) {
  // The root is never popped.
  if (stack_.size() <= 1) return nullptr;
  auto from = stack_.back();
  stack_.pop_back();
  auto to = stack_.back();
  if (!isViewLoaded()) {
    from->removeFromParentViewController();
    if (completion) base::RunLoop::main().post(std::move(completion));
    return from;
  }
  // The popped controller stays a child until the slide ends. The lambda holds it strongly until
  // then.
  transition(from, to, false, animated, [from, completion = std::move(completion)] {
    from->removeFromParentViewController();
    if (completion) completion();
  });
  return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
  std::vector<std::shared_ptr<ViewController>> popped;
  if (stack_.size() <= 1) return popped;
  // The controllers between the top and the root leave at once; the top slides away.
  while (stack_.size() > 2) {
    auto vc = stack_[stack_.size() - 2];
    stack_.erase(stack_.end() - 2);
    vc->removeFromParentViewController();
    popped.push_back(vc);
  }
  if (auto top = popViewController(animated)) popped.insert(popped.begin(), top);
  return popped;
}

// The animated flag is unused, and the top view is always swapped at once.
void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool) {
  auto oldTop = topViewController();
  bool visible = isVisible();
  // Old controllers absent from the new list leave as children. Those that are kept stay parented
  // and are skipped by adoptChildren.
  for (auto& old : stack_)
    if (std::find(vcs.begin(), vcs.end(), old) == vcs.end()) old->removeFromParentViewController();
  stack_ = std::move(vcs);
  adoptChildren();
  auto top = topViewController();
  // If the view is not loaded or the top is unchanged, only the bar is refreshed. updateBar itself
  // returns early while there is no bar.
  if (!isViewLoaded() || top == oldTop) return updateBar();
  // Non-animated appearance calls bracket the view swap, and only while this controller is
  // visible.
  if (oldTop && visible) oldTop->beginAppearanceTransition(false, false);
  if (top && visible) top->beginAppearanceTransition(true, false);
  if (oldTop && oldTop->isViewLoaded()) oldTop->viewIfLoaded()->removeFromSuperview();
  if (top) install(top);
  updateBar();
  if (oldTop && visible) oldTop->endAppearanceTransition();
  if (top && visible) top->endAppearanceTransition();
}

void NavigationController::transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool push,
                                      bool animated, std::function<void()> completion) {
  // isAppearing also counts, so a push made while this controller is itself appearing still
  // forwards appearance calls.
  bool visible = isVisible() || isAppearing();
  const auto& toView = to->view();   // viewDidLoad comes before the appearance calls
  const auto& fromView = from->view();
  gfx::Rect target = frameForChild(*to);
  toView->setFrame(target);
  // On a push the new view goes over the old one, just under the bar. On a pop the returning view
  // goes beneath the outgoing one, which slides off above it.
  if (push)
    viewIfLoaded()->insertSubviewBelow(toView, bar_.get());
  else
    viewIfLoaded()->insertSubviewBelow(toView, fromView.get());
  if (visible) {
    from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
  }
  updateBar();
  // This is a counter, so overlapping transitions keep isTransitioning true until each finish has
  // run.
  ++transitioning_;
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto finish = [weak, from, to, visible, completion = std::move(completion)](bool) {
    auto self = std::static_pointer_cast<NavigationController>(weak.lock());
    if (self) --self->transitioning_;
    const auto& fv = from->viewIfLoaded();
    // The outgoing view is removed unless its controller is on top again, for example after being
    // pushed back before the slide ended. Its x is reset to 0 to undo the slide offset.
    if (fv && (!self || self->topViewController() != from)) {
      fv->removeFromSuperview();
      gfx::Rect f = fv->frame();
      fv->setFrame({0, f.y(), f.width(), f.height()});
    }
    if (visible) {
      from->endAppearanceTransition();
      to->endAppearanceTransition();
    }
    if (completion) completion();
  };
  // Without animation, finish runs synchronously before this call returns.
  if (!animated) return finish(true);
  float w = viewIfLoaded()->bounds().width();
  // Example with width 320: a push starts the new view at x 320 and moves the old one to -96. A
  // pop starts the returning view at -96 and sends the old one to 320.
  performWithoutAnimation([&] { toView->setFrame(target.offsetBy(push ? w : -w * 0.3f, 0)); });
  gfx::Rect fromFrame = fromView->frame();
  animate(kTransitionDuration, 0, [&] {
    toView->setFrame(target);
    fromView->setFrame(fromFrame.offsetBy(push ? -w * 0.3f : w, 0));
  }, std::move(finish));
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  // barHidden_ changes even before the view loads, so loadView creates the bar in the requested
  // state.
  if (hidden == barHidden_) return;
  barHidden_ = hidden;
  if (!bar_) return;
  if (!animated) {
    performWithoutAnimation([&] { bar_->setFrame(barFrame(hidden)); });
    bar_->setHidden(hidden);
    layoutChildren();
    return;
  }
  // The bar is unhidden first, so it can be seen while it slides in either direction.
  bar_->setHidden(false);
  std::weak_ptr<ViewController> weak = weak_from_this();
  animate(kBarAnimationDuration, 0, [&] {
    bar_->setFrame(barFrame(hidden));
    layoutChildren();
  }, [weak](bool) {
    auto self = std::static_pointer_cast<NavigationController>(weak.lock());
    // The bar is hidden only if it is still meant to be hidden at the end, so a show request made
    // during the slide keeps it visible.
    if (self && self->barHidden_) self->bar_->setHidden(true);
  });
}

bool NavigationController::shouldAutorotate() {
  auto top = topViewController();
  // With an empty stack, rotation is allowed.
  return top ? top->shouldAutorotate() : true;
}

unsigned NavigationController::supportedInterfaceOrientations() {
  auto top = topViewController();
  return top ? top->supportedInterfaceOrientations() : InterfaceOrientationMask::AllButUpsideDown;
}

// Only the top controller receives forwarded appearance calls.
std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
  auto top = topViewController();
  if (!top) return {};
  return {top};
}

}  // namespace ui
