/*
 * Implements the window: swapping the root controller with appearance calls, routing host input
 * and incremental drawing. A touch lives in touch_ from touchDown to touchUp or touchCancel.
 * touchDown collects, along the hit view's superview chain, enabled scroll views, enabled gesture
 * recognizers and whether an enabled control is present. touchMoved hands the touch to a scroll
 * view once it passes kDragThreshold, and touchUp lets the first accepting recognizer fire. render
 * draws everything when dirty_, forced, or when sampled pixels show the surface no longer holds
 * the last frame; otherwise it repaints only the rectangles damage_ resolves.
 */
#include "ui/Window.h"

#include <algorithm>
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
    // Appearance calls go out only while visible; before that, makeKeyAndVisible sends them for
    // the root.
    if (visible_) root_->beginAppearanceTransition(false, false);
    if (root_->viewIfLoaded()) root_->viewIfLoaded()->removeFromSuperview();
    if (visible_) root_->endAppearanceTransition();
  }
  root_ = std::move(vc);
  if (!root_) return;
  const auto& view = root_->view();
  view->setFrame(bounds());
  if (visible_) root_->beginAppearanceTransition(true, false);
  // Index 0 keeps the root view below overlays and the keyboard.
  insertSubview(view, 0);
  if (visible_) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  // shared_from_this requires the window to be owned by a shared_ptr.
  auto self = std::static_pointer_cast<Window>(shared_from_this());
  Application::shared().setKeyWindow(self);
  // The key window is set on every call; the appearance calls and the full redraw happen only the
  // first time.
  if (visible_) return;
  visible_ = true;
  observeDeviceOrientation();
  if (root_) {
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
  }
  markDirty();
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::setFirstResponder(View* responder) { firstResponder_ = responder; }

void Window::didAddSubview(View& v) {
  // Adding the keyboard or its accessory is ignored. Anything else, while the keyboard shows in
  // this window, raises the keyboard and then the accessory, so the accessory ends on top.
  if (&v == keyboard_.get() || (keyboard_->accessoryView() && &v == keyboard_->accessoryView().get())) return;
  if (!keyboard_->isShown() || keyboard_->superviewPtr() != this) return;
  bringSubviewToFront(keyboard_.get());
  if (auto& acc = keyboard_->accessoryView()) bringSubviewToFront(acc.get());
}

// ---------------------------------------------------------------- touches

Touch Window::makeTouch(gfx::Point p) const { return {p, base::RunLoop::main().now()}; }

std::shared_ptr<ScrollView> Window::pickScrollView(gfx::Point d) const {
  // The larger component picks the axis, and a tie counts as vertical: e.g. d = (12, 5) is
  // horizontal.
  bool horizontal = std::abs(d.x) > std::abs(d.y);
  // scrollViews is innermost first, so the innermost one able to scroll on that axis takes the
  // pan.
  for (auto& sv : touch_->scrollViews) {
    if (horizontal ? sv->canScrollHorizontally() : sv->canScrollVertically()) return sv;
  }
  return nullptr;
}

void Window::touchDown(gfx::Point p) {
  // A new touch while one is active cancels the old one first.
  if (touch_) touchCancel();
  touch_ = TouchState();   // not emplace(): clang 14 misjudges the nested struct as not default-constructible
  touch_->start = p;
  touch_->hit = hitTest(p);
  // A touch on nothing stays tracked, but touchMoved and touchUp return early for it.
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
  // Once panning, every move goes to the scroll view only.
  if (touch_->panning) return touch_->panning->panMoved(t);
  gfx::Point d = p - touch_->start;
  // Distance from the start point: a move of (8, 7) gives about 10.6, past the 10-point threshold.
  if (std::hypot(d.x, d.y) > kDragThreshold) {
    if (auto sv = pickScrollView(d)) {
      if (!touch_->caughtMotion) touch_->hit->touchesCancelled(t);
      // Recognizers are dropped so none can fire on touchUp after a pan.
      touch_->recognizers.clear();
      touch_->panning = sv;
      sv->panBegan(t);
      return;
    }
  }
  // Without a scroll view for that axis, the move goes to recognizers and the hit view, and the
  // check runs again on the next move.
  for (auto& r : touch_->recognizers) r->touchMoved(p);
  if (!touch_->caughtMotion) touch_->hit->touchesMoved(t);
}

void Window::touchUp(gfx::Point p) {
  if (!touch_) return;
  // touch_ is emptied before any callback, so a callback that starts or cancels a touch sees no
  // stale state.
  TouchState state = std::move(*touch_);
  touch_.reset();
  if (!state.hit) return;
  Touch t = makeTouch(p);
  if (state.panning) return state.panning->panEnded(t);
  if (state.caughtMotion) {
    // The motion was caught but never became a pan, so the scroll views are released without a
    // drag.
    for (auto& sv : state.scrollViews) sv->releaseWithoutDrag();
    return;
  }
  // An enabled control on the chain skips the recognizers; it gets touchesEnded.
  if (!state.insideControl) {
    for (auto& r : state.recognizers) {
      // The first recognizer in chain order (innermost view first) that accepts wins; those whose
      // view is gone are skipped.
      if (!r->isEnabled() || !r->view() || !r->touchUp(p)) continue;
      // A recognizer that cancels touches makes the hit view see touchesCancelled before firing;
      // otherwise touchesEnded comes after firing.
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
  // There is no current point, so the cancel is reported at the start point.
  Touch t = makeTouch(state.start);
  if (state.panning) return state.panning->panCancelled(t);
  if (!state.caughtMotion) state.hit->touchesCancelled(t);
}

void Window::scrollWheel(gfx::Point at, float dx, float dy) {
  auto hit = hitTest(at);
  for (View* v = hit.get(); v; v = v->superviewPtr()) {
    auto* sv = dynamic_cast<ScrollView*>(v);
    if (!sv || !sv->isScrollEnabled()) continue;
    // The innermost enabled scroll view able to scroll along a nonzero axis takes the whole event;
    // e.g. a vertical wheel passes a horizontal-only scroll view by.
    if ((dy != 0 && sv->canScrollVertically()) || (dx != 0 && sv->canScrollHorizontally())) return sv->scrollWheel(dx, dy);
  }
}

// ---------------------------------------------------------------- keys

void Window::typeText(const std::string& utf8) {
  // Typing is dropped unless the first responder is a text field.
  if (auto* field = dynamic_cast<TextField*>(firstResponder_)) field->insertText(utf8);
}

namespace {
void collectFields(View& v, std::vector<TextField*>& out) {
  // Hidden subtrees are skipped; depth-first order is the Tab order.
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

void Window::invalidateView(const View& view) {
  // Once everything will be redrawn, per-view damage adds nothing.
  if (dirty_) return;
  damage_.addView(view);
  // Damage that overflows turns into a full redraw.
  if (damage_.overflowed()) dirty_ = true;
}

void Window::willScroll(const ScrollView& scrollView) {
  if (!dirty_) damage_.willScroll(scrollView);
}

namespace {
constexpr int kSamples = 16;
// Past this share of the screen one full pass is cheaper than several clipped ones.
constexpr float kFullPassShare = 0.6f;

// Pixel-aligned, merged where they overlap.
std::vector<gfx::Rect> mergeRects(std::vector<gfx::Rect> rects, float scale) {
  for (auto& r : rects) {
    // Edges snap outward to the pixel grid: at scale 2, minX 10.3 becomes floor(20.6) / 2 = 10.0
    // and maxX 20.2 becomes ceil(40.4) / 2 = 20.5.
    float x0 = std::floor(r.minX() * scale) / scale, y0 = std::floor(r.minY() * scale) / scale;
    float x1 = std::ceil(r.maxX() * scale) / scale, y1 = std::ceil(r.maxY() * scale) / scale;
    r = {x0, y0, x1 - x0, y1 - y0};
  }
  std::erase_if(rects, [](const gfx::Rect& r) { return r.isEmpty(); });
  // A union can overlap rectangles already checked, so the scan restarts after each merge until a
  // pass merges nothing.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size() && !merged; ++j)
        if (rects[i].intersects(rects[j])) {
          rects[i] = rects[i].united(rects[j]);
          rects.erase(rects.begin() + static_cast<long>(j));
          merged = true;
        }
  }
  return rects;
}
}  // namespace

bool Window::holdsLastFrame(const gfx::Surface& surface) const {
  // Another surface, a changed scale or no samples means the contents cannot be trusted as the
  // last frame.
  if (&surface != lastSurface_ || scale_ != lastScale_ || lastSamples_.size() != kSamples) return false;
  for (int i = 0; i < kSamples; ++i)
    if (surface.pixelAt(surface.pixelWidth() * i / kSamples, surface.pixelHeight() * i / kSamples) != lastSamples_[size_t(i)])
      return false;
  return true;
}

void Window::rememberFrame(const gfx::Surface& surface) {
  lastSurface_ = &surface;
  lastScale_ = scale_;
  lastSamples_.clear();
  for (int i = 0; i < kSamples; ++i)
    lastSamples_.push_back(surface.pixelAt(surface.pixelWidth() * i / kSamples, surface.pixelHeight() * i / kSamples));
}

void Window::repaint(gfx::Surface& surface, std::vector<gfx::Rect> rects) {
  gfx::Canvas canvas(surface, scale_);
  float area = 0;
  for (const auto& r : rects) area += r.width() * r.height();
  // The merged rectangles do not overlap, so the summed area is their real cover; past 60%, e.g.
  // 92,160 of a 320 x 480 window, one full-bounds pass replaces them.
  if (area > kFullPassShare * bounds().width() * bounds().height()) rects = {bounds()};
  for (const auto& r : rects) {
    canvas.save();
    canvas.clip(r);
    // Each clipped area is cleared, then the whole tree renders under the clip.
    canvas.clear(gfx::Color::black());
    View::render(canvas);
    canvas.restore();
  }
}

bool Window::render(gfx::Surface& surface, bool force) {
  if (!needsDisplay() && !force) return false;
  // A full pass when everything is dirty, forced, or the surface was changed outside the window.
  if (dirty_ || force || !holdsLastFrame(surface)) {
    gfx::Canvas canvas(surface, scale_);
    canvas.clear(gfx::Color::black());
    View::render(canvas);
  } else {
    repaint(surface, mergeRects(damage_.resolve(*this, surface, scale_), scale_));
  }
  dirty_ = false;
  damage_.clear();
  // Samples are taken after drawing, so the next render can tell whether the host kept this frame.
  rememberFrame(surface);
  ++renderCount_;
  return true;
}

// The window draws nothing itself; render clears to black before the tree draws.
void Window::draw(gfx::Canvas&) {}

}  // namespace ui
