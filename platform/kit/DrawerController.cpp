/*
 * A container that keeps a centre controller on top and uncovers a left or right drawer by sliding
 * the centre box sideways. loadView builds two drawer boxes and a centre box in one root view,
 * plus a shield over the centre that closes the drawer on a tap; layoutBoxes sizes them and places
 * the centre according to the open side. Open, close and toggle requests go through a queue that
 * runNext drains one at a time, either sliding with slideTo or reporting on a later run-loop pass
 * when nothing moves. openSide_ changes only when a slide completes, and animTarget_ holds the
 * destination meanwhile.
 */
#include "DrawerController.h"

#include <algorithm>

#include "base/RunLoop.h"
#include "ui/Animation.h"
#include "ui/GestureRecognizer.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace kit {

using Side = DrawerController::Side;

const char* sideName(Side side) {
  switch (side) {
    case Side::Left: return "left";
    case Side::Right: return "right";
    case Side::None: break;
  }
  return "none";
}

DrawerController::DrawerController(std::shared_ptr<ui::ViewController> centre,
                                   std::shared_ptr<ui::ViewController> left,
                                   std::shared_ptr<ui::ViewController> right)
    : centre_(std::move(centre)), left_(std::move(left)), right_(std::move(right)) {}

std::shared_ptr<DrawerController> DrawerController::of(const ui::ViewController& vc) {
  // Walks up from vc itself through its parents and returns the first DrawerController, or null at
  // the root; vc must already be owned by a shared_ptr for shared_from_this to work.
  for (auto p = const_cast<ui::ViewController&>(vc).shared_from_this(); p; p = p->parentViewController())
    if (auto drawer = std::dynamic_pointer_cast<DrawerController>(p)) return drawer;
  return nullptr;
}

void DrawerController::loadView() {
  gfx::Rect screen = ui::Screen::main().bounds();
  auto root = std::make_shared<ui::View>(screen);
  root->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  root->setBackgroundColor(gfx::Color::black());
  leftBox_ = std::make_shared<ui::View>();
  rightBox_ = std::make_shared<ui::View>();
  centreBox_ = std::make_shared<ui::View>();
  // Both drawers start hidden and are added before the centre so the centre covers them; clipping
  // keeps a drawer's content inside its box.
  for (const auto& box : {leftBox_, rightBox_}) {
    box->setHidden(true);
    box->setClipsToBounds(true);
    root->addSubview(box);
  }
  root->addSubview(centreBox_);
  // The centre casts a soft shadow on the drawer it uncovers.
  centreBox_->layer().setShadowOpacity(0.5f);
  centreBox_->layer().setShadowOffset({0, 0});
  centreBox_->layer().setShadowRadius(4);
  shield_ = std::make_shared<ui::View>();
  shield_->setHidden(true);
  // A weak capture, so the recogniser held by the shield, which this controller owns, does not
  // keep the controller alive.
  std::weak_ptr<DrawerController> weak = std::static_pointer_cast<DrawerController>(shared_from_this());
  shield_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak] {
    if (auto self = weak.lock()) self->closeDrawerAnimated(true);
  }));
  setView(root);
  // Controllers already parented here are not added a second time.
  for (const auto& vc : {centre_, left_, right_})
    if (vc && vc->parentViewController().get() != this) addChildViewController(vc);
  layoutBoxes();
  // Only the centre is installed now; a drawer's view is installed when slideTo opens it.
  if (centre_) installChild(centre_, centreBox_);
  // Added after the centre's view, so the shield sits above it.
  centreBox_->addSubview(shield_);
}

void DrawerController::viewWillLayoutSubviews() { layoutBoxes(); }

float DrawerController::leftDrawerWidth() const {
  float width = isViewLoaded() ? viewIfLoaded()->bounds().width() : ui::Screen::main().bounds().width();
  // The left drawer fills the width less the ledge left showing: a 320-point view with leftSize_
  // 60 gives 260, and a ledge wider than the view gives 0.
  return std::max(0.f, width - leftSize_);
}

float DrawerController::centreOffsetFor(Side side) const {
  switch (side) {
    case Side::Left: return leftDrawerWidth();
    // Negative, because opening the right drawer moves the centre left by that drawer's width.
    case Side::Right: return -rightWidth_;
    case Side::None: break;
  }
  return 0;
}

void DrawerController::setLeftSize(float ledge) {
  leftSize_ = std::max(0.f, ledge);
  if (isViewLoaded()) layoutBoxes();
}

void DrawerController::setRightDrawerWidth(float width) {
  rightWidth_ = std::max(0.f, width);
  if (isViewLoaded()) layoutBoxes();
}

void DrawerController::layoutBoxes() {
  if (!isViewLoaded()) return;
  gfx::Rect b = viewIfLoaded()->bounds();
  leftBox_->setFrame({0, 0, leftDrawerWidth(), b.height()});
  rightBox_->setFrame({b.width() - rightWidth_, 0, rightWidth_, b.height()});
  // During a slide the centre is left where the animation puts it.
  if (!animating_) moveCentre(centreOffsetFor(openSide_));
  for (auto side : {Side::Left, Side::Right}) {
    auto vc = controllerFor(side);
    // Only a drawer whose view already sits in its box is resized; the others are installed when
    // they open.
    if (vc && vc->isViewLoaded() && vc->viewIfLoaded()->superviewPtr() == boxFor(side).get()) installChild(vc, boxFor(side));
  }
}

void DrawerController::moveCentre(float x) {
  gfx::Rect b = viewIfLoaded()->bounds();
  centreBox_->setFrame({x, 0, b.width(), b.height()});
  shield_->setFrame(centreBox_->bounds());
}

std::shared_ptr<ui::View> DrawerController::boxFor(Side side) const {
  return side == Side::Left ? leftBox_ : side == Side::Right ? rightBox_ : centreBox_;
}

std::shared_ptr<ui::ViewController> DrawerController::controllerFor(Side side) const {
  return side == Side::Left ? left_ : side == Side::Right ? right_ : nullptr;
}

// Puts `vc`'s view into `box`, sized to it, and lets the controller lay itself out there.
void DrawerController::installChild(const std::shared_ptr<ui::ViewController>& vc, const std::shared_ptr<ui::View>& box) {
  const auto& v = vc->view();
  v->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  v->setFrame(box->bounds());
  // Inserted at index 0, under anything already in the box, such as the shield in the centre box.
  if (v->superviewPtr() != box.get()) box->insertSubview(v, 0);
  if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(vc)) nav->layoutChildren();
  vc->viewWillLayoutSubviews();
}

void DrawerController::setCentreViewController(std::shared_ptr<ui::ViewController> vc) {
  replaceChild(centre_, std::move(vc), Side::None);
}
void DrawerController::setLeftDrawerViewController(std::shared_ptr<ui::ViewController> vc) {
  replaceChild(left_, std::move(vc), Side::Left);
}
void DrawerController::setRightDrawerViewController(std::shared_ptr<ui::ViewController> vc) {
  replaceChild(right_, std::move(vc), Side::Right);
}

void DrawerController::replaceChild(std::shared_ptr<ui::ViewController>& slot, std::shared_ptr<ui::ViewController> vc,
                                    Side side) {
  if (slot == vc) return;
  bool containerShown = isVisible() || isAppearing();
  // A child counts as on screen when the container is shown and the slot is the centre or the side
  // shown, and during a slide that side is the one being moved to.
  bool shown = containerShown && (side == Side::None || (animating_ ? animTarget_ : openSide_) == side);
  if (auto old = slot) {
    if (shown) old->beginAppearanceTransition(false, false);
    if (old->isViewLoaded()) old->viewIfLoaded()->removeFromSuperview();
    if (shown) old->endAppearanceTransition();
    old->removeFromParentViewController();
  }
  slot = std::move(vc);
  if (!slot) return;
  // Parenting needs this controller owned by a shared_ptr; until it is, the loop in loadView adds
  // the child.
  if (!weak_from_this().expired()) addChildViewController(slot);
  // A drawer that is not open is only parented; slideTo installs it when it opens.
  bool install = isViewLoaded() && (side == Side::None || (animating_ ? animTarget_ : openSide_) == side);
  if (!install) return;
  if (shown) slot->beginAppearanceTransition(true, false);
  installChild(slot, boxFor(side));
  // Keeps the shield topmost in the centre box above the new centre view.
  if (side == Side::None) centreBox_->bringSubviewToFront(shield_.get());
  if (shown) slot->endAppearanceTransition();
}

void DrawerController::toggleDrawerSide(Side side, bool animated, Completion completion) {
  enqueue({Request::Toggle, side, animated, std::move(completion)});
}

void DrawerController::openDrawerSide(Side side, bool animated, Completion completion) {
  enqueue({Request::Open, side, animated, std::move(completion)});
}

void DrawerController::closeDrawerAnimated(bool animated, Completion completion) {
  enqueue({Request::Close, Side::None, animated, std::move(completion)});
}

void DrawerController::enqueue(Pending p) {
  queue_.push_back(std::move(p));
  runNext();
}

void DrawerController::finish(const Completion& completion, bool finished) {
  if (completion) completion(finished);
}

// Runs queued requests one at a time; an animation or a deferred completion holds the queue.
void DrawerController::runNext() {
  // A re-entrancy guard: a completion run synchronously by a non-animated slide calls runNext,
  // which returns here and lets the outer loop carry on.
  if (running_) return;
  running_ = true;
  while (!animating_ && !waiting_ && !queue_.empty()) {
    Pending p = std::move(queue_.front());
    queue_.pop_front();
    // Close targets None, a toggle of the side already open closes it, and anything else targets
    // the requested side; Toggle Left gives None with Left open and Left with Right open.
    Side target = p.request == Request::Close ? Side::None
                  : p.request == Request::Toggle && openSide_ == p.side ? Side::None
                                                                        : p.side;
    bool possible = target == Side::None || controllerFor(target) != nullptr;
    if (target == openSide_ || !possible || !isViewLoaded()) {
      // Nothing to move: report on the next pass, never inside the caller.
      bool moved = possible && isViewLoaded();
      waiting_ = true;
      std::weak_ptr<DrawerController> weak = std::static_pointer_cast<DrawerController>(shared_from_this());
      // The completion runs even if the controller is gone; waiting_ holds later requests until it
      // has run.
      base::RunLoop::main().performAfterDelay(0, [weak, completion = std::move(p.completion), moved] {
        auto self = weak.lock();
        if (completion) completion(moved);
        if (!self) return;
        self->waiting_ = false;
        self->runNext();
      });
      continue;
    }
    slideTo(target, p.animated, std::move(p.completion));
  }
  running_ = false;
}

void DrawerController::slideTo(Side target, bool animated, Completion completion) {
  Side from = openSide_;
  auto fromVc = from != Side::None ? controllerFor(from) : nullptr;
  auto toVc = target != Side::None ? controllerFor(target) : nullptr;
  bool containerShown = isVisible() || isAppearing();
  if (toVc) {
    auto box = boxFor(target);
    // The drawer's view is installed and its box shown under the centre before the slide begins.
    installChild(toVc, box);
    box->setHidden(false);
    viewIfLoaded()->insertSubviewBelow(box, centreBox_.get());
    if (containerShown) toVc->beginAppearanceTransition(true, animated);
  }
  if (fromVc && containerShown) fromVc->beginAppearanceTransition(false, animated);
  animating_ = true;
  animTarget_ = target;
  // The shield is shown for the whole slide, so taps reach it instead of the centre's content.
  updateShield();

  std::weak_ptr<DrawerController> weak = std::static_pointer_cast<DrawerController>(shared_from_this());
  auto done = [weak, from, target, fromVc, toVc, containerShown, completion = std::move(completion)](bool) {
    auto self = weak.lock();
    if (!self) return;
    if (fromVc && containerShown) fromVc->endAppearanceTransition();
    if (from != Side::None) self->boxFor(from)->setHidden(true);
    if (toVc && containerShown) toVc->endAppearanceTransition();
    // The open side is committed only after the appearance transitions end, so the next queued
    // request sees the new side.
    self->openSide_ = target;
    self->animating_ = false;
    self->updateShield();
    self->finish(completion, true);
    self->runNext();
  };

  float x = centreOffsetFor(target);
  if (!animated) {
    moveCentre(x);
    // Runs done synchronously, inside runNext's loop when called from there.
    done(true);
  } else if (target == Side::None) {
    // Past the closed position by a few points, then back: the bounce.
    float overshoot = from == Side::Left ? -kBounceDistance : kBounceDistance;
    ui::animate(kSlideSeconds, [this, overshoot] { moveCentre(overshoot); },
                [weak, done](bool) {
                  auto self = weak.lock();
                  if (!self) return;
                  // The second leg eases the centre from the overshoot back to 0, then runs done.
                  ui::animate(kBounceSeconds, 0, [self] { self->moveCentre(0); }, done, ui::AnimationCurve::EaseOut);
                });
  } else {
    ui::animate(kSlideSeconds, [this, x] { moveCentre(x); }, done);
  }
}

void DrawerController::updateShield() {
  // Hidden only when no drawer is open and no slide is running.
  shield_->setHidden(openSide_ == Side::None && !animating_);
  centreBox_->bringSubviewToFront(shield_.get());
}

// Rotation follows the centre controller, and with no centre it is allowed.
bool DrawerController::shouldAutorotate() { return centre_ ? centre_->shouldAutorotate() : true; }

unsigned DrawerController::supportedInterfaceOrientations() {
  return centre_ ? centre_->supportedInterfaceOrientations() : ui::ViewController::supportedInterfaceOrientations();
}

std::vector<std::shared_ptr<ui::ViewController>> DrawerController::childrenForAppearance() const {
  std::vector<std::shared_ptr<ui::ViewController>> out;
  if (centre_) out.push_back(centre_);
  // During a slide neither drawer is listed, since the slide sends their appearance transitions
  // itself.
  if (auto side = controllerFor(animating_ ? Side::None : openSide_)) out.push_back(side);
  return out;
}

}  // namespace kit
