#include "ui/Window.h"

#include <cmath>

#include "base/RunLoop.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/GestureRecognizer.h"
#include "ui/Keyboard.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace ui {

Window::Window(gfx::Rect frame) : View(frame), keyboard_(std::make_shared<Keyboard>()) {
  setBackgroundColor(gfx::Color::black());
}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> vc) {
  if (vc == root_) return;
  if (root_) {
    if (visible_) root_->beginAppearanceTransition(false, false);
    if (root_->viewIfLoaded()) root_->viewIfLoaded()->removeFromSuperview();
    if (visible_) root_->endAppearanceTransition();
  }
  root_ = std::move(vc);
  if (!root_) return;
  const auto& view = root_->view();
  view->setFrame(bounds());
  if (visible_) root_->beginAppearanceTransition(true, false);
  insertSubview(view, 0);
  if (visible_) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  auto self = std::static_pointer_cast<Window>(shared_from_this());
  Application::shared().setKeyWindow(self);
  if (visible_) return;
  visible_ = true;
  if (root_) {
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
  }
  markDirty();
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::setFirstResponder(View* responder) { firstResponder_ = responder; }

void Window::didAddSubview(View& v) {
  if (&v == keyboard_.get() || (keyboard_->accessoryView() && &v == keyboard_->accessoryView().get())) return;
  if (!keyboard_->isShown() || keyboard_->superviewPtr() != this) return;
  bringSubviewToFront(keyboard_.get());
  if (auto& acc = keyboard_->accessoryView()) bringSubviewToFront(acc.get());
}

// ---------------------------------------------------------------- touches

Touch Window::makeTouch(gfx::Point p) const { return {p, base::RunLoop::main().now()}; }

std::shared_ptr<ScrollView> Window::pickScrollView(gfx::Point d) const {
  bool horizontal = std::abs(d.x) > std::abs(d.y);
  for (auto& sv : touch_->scrollViews) {
    if (horizontal ? sv->canScrollHorizontally() : sv->canScrollVertically()) return sv;
  }
  return nullptr;
}

void Window::touchDown(gfx::Point p) {
  if (touch_) touchCancel();
  touch_.emplace();
  touch_->start = p;
  touch_->hit = hitTest(p);
  if (!touch_->hit) return;
  for (View* v = touch_->hit.get(); v; v = v->superviewPtr()) {
    if (auto* sv = dynamic_cast<ScrollView*>(v); sv && sv->isScrollEnabled())
      touch_->scrollViews.push_back(std::static_pointer_cast<ScrollView>(sv->shared_from_this()));
    if (auto* c = dynamic_cast<Control*>(v); c && c->isEnabled()) touch_->insideControl = true;
    for (auto& r : v->gestureRecognizers())
      if (r->isEnabled()) touch_->recognizers.push_back(r);
  }
  for (auto& sv : touch_->scrollViews)
    if (sv->catchMotion()) touch_->caughtMotion = true;
  for (auto& r : touch_->recognizers) r->touchDown(p);
  if (!touch_->caughtMotion) touch_->hit->touchesBegan(makeTouch(p));
}

void Window::touchMoved(gfx::Point p) {
  if (!touch_ || !touch_->hit) return;
  Touch t = makeTouch(p);
  if (touch_->panning) return touch_->panning->panMoved(t);
  gfx::Point d = p - touch_->start;
  if (std::hypot(d.x, d.y) > kDragThreshold) {
    if (auto sv = pickScrollView(d)) {
      if (!touch_->caughtMotion) touch_->hit->touchesCancelled(t);
      touch_->recognizers.clear();
      touch_->panning = sv;
      sv->panBegan(t);
      return;
    }
  }
  for (auto& r : touch_->recognizers) r->touchMoved(p);
  if (!touch_->caughtMotion) touch_->hit->touchesMoved(t);
}

void Window::touchUp(gfx::Point p) {
  if (!touch_) return;
  TouchState state = std::move(*touch_);
  touch_.reset();
  if (!state.hit) return;
  Touch t = makeTouch(p);
  if (state.panning) return state.panning->panEnded(t);
  if (state.caughtMotion) {
    for (auto& sv : state.scrollViews) sv->releaseWithoutDrag();
    return;
  }
  if (!state.insideControl) {
    for (auto& r : state.recognizers) {
      if (!r->isEnabled() || !r->view() || !r->touchUp(p)) continue;
      if (r->cancelsTouchesInView()) state.hit->touchesCancelled(t);
      r->fire();
      if (!r->cancelsTouchesInView()) state.hit->touchesEnded(t);
      return;
    }
  }
  state.hit->touchesEnded(t);
}

void Window::touchCancel() {
  if (!touch_) return;
  TouchState state = std::move(*touch_);
  touch_.reset();
  if (!state.hit) return;
  Touch t = makeTouch(state.start);
  if (state.panning) return state.panning->panCancelled(t);
  if (!state.caughtMotion) state.hit->touchesCancelled(t);
}

void Window::scrollWheel(gfx::Point at, float dx, float dy) {
  auto hit = hitTest(at);
  for (View* v = hit.get(); v; v = v->superviewPtr()) {
    auto* sv = dynamic_cast<ScrollView*>(v);
    if (!sv || !sv->isScrollEnabled()) continue;
    if ((dy != 0 && sv->canScrollVertically()) || (dx != 0 && sv->canScrollHorizontally())) return sv->scrollWheel(dx, dy);
  }
}

// ---------------------------------------------------------------- keys

void Window::typeText(const std::string& utf8) {
  if (auto* field = dynamic_cast<TextField*>(firstResponder_)) field->insertText(utf8);
}

namespace {
void collectFields(View& v, std::vector<TextField*>& out) {
  if (v.isHidden()) return;
  if (auto* f = dynamic_cast<TextField*>(&v); f && f->isEnabled()) out.push_back(f);
  for (auto& c : v.subviews()) collectFields(*c, out);
}
}  // namespace

void Window::key(Key k) {
  auto* field = dynamic_cast<TextField*>(firstResponder_);
  if (!field) return;
  switch (k) {
    case Key::Return: return field->returnKeyPressed();
    case Key::Backspace: return field->deleteBackward();
    case Key::Tab: {
      std::vector<TextField*> fields;
      collectFields(*this, fields);
      for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == field && i + 1 < fields.size()) return void(fields[i + 1]->becomeFirstResponder());
      return;
    }
  }
}

// ---------------------------------------------------------------- drawing

bool Window::render(gfx::Surface& surface, bool force) {
  if (!dirty_ && !force) return false;
  dirty_ = false;
  gfx::Canvas canvas(surface, scale_);
  canvas.clear(gfx::Color::black());
  View::render(canvas);
  ++renderCount_;
  return true;
}

void Window::draw(gfx::Canvas&) {}

}  // namespace ui
