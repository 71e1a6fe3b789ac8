/*
 * Implements the view tree: geometry, hierarchy, input, coordinate conversion, animation state and
 * rendering. Children are owned through shared pointers, while parent_ and each recognizer's view_
 * are raw back pointers. Those are kept in step by insertAt, removeFromSuperview and the
 * destructor. A change to an animated property records the value currently shown as the
 * animation's start, and the presentation value interpolates from it toward the model value.
 * setNeedsDisplay reaches the window by walking up the parents. render recurses down the tree,
 * skipping subtrees whose painted area misses the canvas clip.
 */
#include "ui/View.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "gfx/Canvas.h"
#include "ui/Animation.h"
#include "ui/GestureRecognizer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

View::View(gfx::Rect frame) : frame_(frame), layer_(*this) {}

View::~View() {
  // Clears the children's and recognizers' raw back pointers so none of them is left pointing at
  // the destroyed view.
  for (auto& child : subviews_) child->parent_ = nullptr;
  for (auto& r : recognizers_) r->view_ = nullptr;
}

// ---------------------------------------------------------------- geometry

void View::setFrame(gfx::Rect frame) {
  if (frame == frame_) return;
  // Invalidates the old area before the change and the new area after it, so both get repainted.
  setNeedsDisplay();   // where it was
  // Must run before frame_ changes so the animation starts from what is on screen now.
  willChangeAnimatedProperty(Property::Frame);
  gfx::Size oldSize = frame_.size;
  frame_ = frame;
  // A pure move skips autoresizing and layout; only a size change reaches the children.
  if (!(oldSize == frame.size)) {
    resizeSubviews(oldSize);
    layoutSubviews();
  }
  setNeedsDisplay();
}

void View::setBounds(gfx::Rect bounds) {
  gfx::Point c = center();
  setBoundsOrigin(bounds.origin);
  // The center is kept. For center (100,100) and bounds (0,0,40,20), the frame becomes
  // (80,90,40,20).
  setFrame({c.x - bounds.width() / 2, c.y - bounds.height() / 2, bounds.width(), bounds.height()});
}

void View::setCenter(gfx::Point c) {
  setFrame({c.x - frame_.width() / 2, c.y - frame_.height() / 2, frame_.width(), frame_.height()});
}

View::PropertyValue View::modelValue(Property p) const {
  switch (p) {
    case Property::Frame: return {frame_.x(), frame_.y(), frame_.width(), frame_.height()};
    // Alpha travels in slot 0 of the four-float value. Other properties read as zeros.
    case Property::Alpha: return {alpha_, 0, 0, 0};
    default: return {0, 0, 0, 0};
  }
}

View::PropertyValue View::presentationValue(Property p, const PropertyValue& model) const {
  if (animations_.empty()) return model;
  double now = base::RunLoop::main().now();
  // The newest animation of p wins. A finished or zero-length animation returns the model value.
  for (auto it = animations_.rbegin(); it != animations_.rend(); ++it) {
    if (it->property != p) continue;
    if (it->duration <= 0 || now >= it->begin + it->duration) return model;
    double t = std::max(0.0, (now - it->begin) / it->duration);
    double e = applyCurve(static_cast<AnimationCurve>(it->curve), t);
    PropertyValue v;
    // Blends from the start toward the current model value. For example, from alpha 0 to model 1
    // with begin 10, duration 0.5 and now 10.25, t is 0.5, and the alpha is whatever applyCurve
    // gives for 0.5.
    for (int i = 0; i < 4; ++i) v[i] = static_cast<float>(it->from[i] + (model[i] - it->from[i]) * e);
    return v;
  }
  return model;
}

gfx::Rect View::presentationFrame() const {
  auto v = presentationValue(Property::Frame, modelValue(Property::Frame));
  return {v[0], v[1], v[2], v[3]};
}

float View::presentationAlpha() const { return presentationValue(Property::Alpha, modelValue(Property::Alpha))[0]; }

void View::willChangeAnimatedProperty(Property p) {
  // The shown value is read before older animations of p are erased, so a change made
  // mid-animation restarts from where the view appears, without a jump.
  PropertyValue shown = presentationValue(p, modelValue(p));
  AnimationTransaction* tx = AnimationTransaction::current();
  std::erase_if(animations_, [p](const PropertyAnimation& a) { return a.property == p; });
  // Outside a transaction with a positive duration, the old animation is dropped and the change
  // shows at once.
  if (tx && tx->duration() > 0) {
    animations_.push_back({p, shown, tx->begin(), tx->duration(), static_cast<int>(tx->curve())});
    tx->record(*this, p, shown);
  }
}

bool View::pruneAnimations(double now) {
  std::erase_if(animations_, [now](const PropertyAnimation& a) { return now >= a.begin + a.duration; });
  bool layerBusy = layer_.pruneAnimations(now);
  // Returns true while either the view's own animations or its layer's are still running.
  return !animations_.empty() || layerBusy;
}

bool View::hasRunningAnimations(double now) const {
  for (const auto& a : animations_)
    if (now < a.begin + a.duration) return true;
  return layer_.presentationPosition(now).has_value();
}

// ---------------------------------------------------------------- hierarchy

void View::insertAt(const std::shared_ptr<View>& view, size_t index) {
  if (!view || view.get() == this) return;
  // Captured before the move so the window change can be detected afterwards.
  Window* oldWindow = view->window();
  if (view->parent_ == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    size_t from = static_cast<size_t>(it - subviews_.begin());
    std::shared_ptr<View> keep = view;
    subviews_.erase(it);
    // Removing the view from an earlier slot shifts the later ones down. For example, moving A (at
    // 0) in [A,B,C] to index 3 erases it to leave [B,C], adjusts the index to 2, and gives
    // [B,C,A].
    if (index > from) --index;
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), keep);
    // A reorder within the same parent never changes the window, so no window notification is
    // sent.
    view->setNeedsDisplay();
    return;
  }
  std::shared_ptr<View> keep = view;
  // Detaching from the old parent may resign a first responder inside the moved subtree.
  if (view->parent_) view->removeFromSuperview();
  view->parent_ = this;
  // Indexes past the end are clamped, so the view is appended.
  subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), keep);
  if (view->window() != oldWindow) view->notifyMovedToWindow();
  didAddSubview(*view);
  view->setNeedsDisplay();
}

void View::addSubview(const std::shared_ptr<View>& view) { insertAt(view, subviews_.size()); }
void View::insertSubview(const std::shared_ptr<View>& view, size_t index) { insertAt(view, index); }

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
  for (size_t i = 0; i < subviews_.size(); ++i)
    if (subviews_[i].get() == sibling) return insertAt(view, i);
  // If the sibling is not a child here, the view goes on top.
  addSubview(view);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
  for (size_t i = 0; i < subviews_.size(); ++i)
    if (subviews_[i].get() == sibling) return insertAt(view, i + 1);
  addSubview(view);
}

void View::bringSubviewToFront(const View* view) {
  for (auto& v : subviews_)
    if (v.get() == view) return insertAt(std::shared_ptr<View>(v), subviews_.size());
}

void View::sendSubviewToBack(const View* view) {
  for (auto& v : subviews_)
    if (v.get() == view) return insertAt(std::shared_ptr<View>(v), 0);
}

void View::removeFromSuperview() {
  View* parent = parent_;
  if (!parent) return;
  Window* w = window();
  // Resigns focus while the window is still reachable, before the subtree leaves it.
  if (w && w->firstResponder() && w->firstResponder()->isDescendantOf(this)) w->firstResponder()->resignFirstResponder();
  // The parent's vector may hold the last owner, so keep holds the view alive until this method
  // returns.
  std::shared_ptr<View> keep = weak_from_this().lock();
  auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                         [this](const std::shared_ptr<View>& v) { return v.get() == this; });
  // Must come before parent_ is cleared; afterwards there is no path to the window to invalidate.
  setNeedsDisplay();   // the area it leaves
  parent_ = nullptr;
  if (it != parent->subviews_.end()) parent->subviews_.erase(it);
  if (w) notifyMovedToWindow();
}

// Gives nullptr when the parent is not owned by a shared_ptr, even though parent_ is set.
std::shared_ptr<View> View::superview() const { return parent_ ? parent_->weak_from_this().lock() : nullptr; }

bool View::isDescendantOf(const View* ancestor) const {
  for (const View* v = this; v; v = v->parent_)
    if (v == ancestor) return true;
  return false;
}

Window* View::window() const {
  const View* v = this;
  while (v->parent_) v = v->parent_;
  // Gives nullptr unless the root of the parent chain is a Window.
  return dynamic_cast<Window*>(const_cast<View*>(v));
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  // Searches depth-first, checking the view itself before its children, so the first match in tree
  // order is returned.
  if (tag_ == tag) return shared_from_this();
  for (auto& child : subviews_)
    if (auto found = child->viewWithTag(tag)) return found;
  return nullptr;
}

void View::notifyMovedToWindow() {
  didMoveToWindow();
  // Walks a copy because didMoveToWindow may add or remove children.
  for (auto& child : std::vector<std::shared_ptr<View>>(subviews_)) child->notifyMovedToWindow();
}

// ---------------------------------------------------------------- appearance

void View::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  setNeedsDisplay();
}

void View::setAlpha(float alpha) {
  // The clamp comes before the comparison, so setting 1.5 on an opaque view is a no-op.
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha == alpha_) return;
  willChangeAnimatedProperty(Property::Alpha);
  alpha_ = alpha;
  setNeedsDisplay();
}

void View::setBackgroundColor(std::optional<gfx::Color> color) {
  if (color == backgroundColor_) return;
  backgroundColor_ = color;
  setNeedsDisplay();
}

// ---------------------------------------------------------------- layout

void View::sizeToFit() {
  // The origin is kept and only the size changes.
  gfx::Size s = sizeThatFits(frame_.size);
  setFrame({frame_.x(), frame_.y(), s.width, s.height});
}

void View::resizeSubviews(gfx::Size oldSize) {
  if (!autoresizesSubviews_) return;
  // Walks a copy because setFrame on a child may trigger layout that changes this list.
  for (auto& child : std::vector<std::shared_ptr<View>>(subviews_)) child->autoresize(oldSize, frame_.size);
}

namespace {
// Shares `delta` among the flexible parts of one axis in proportion to their sizes.
void distribute(float delta, float& margin1, bool flex1, float& size, bool flexSize, float& margin2, bool flex2) {
  float total = (flex1 ? margin1 : 0) + (flexSize ? size : 0) + (flex2 ? margin2 : 0);
  int count = int(flex1) + int(flexSize) + int(flex2);
  if (count == 0) return;
  // A part's share is its fraction of the flexible total. For example, a delta of 100 with a
  // flexible left margin of 20 and a flexible width of 80 gives d1 = 20 and ds = 80. If all the
  // flexible parts are 0, the delta is split evenly.
  auto share = [&](float part) { return total > 0 ? delta * part / total : delta / count; };
  float d1 = flex1 ? share(margin1) : 0;
  float ds = flexSize ? share(size) : 0;
  margin1 += d1;
  size = std::max(0.0f, size + ds);
}
}  // namespace

void View::autoresize(gfx::Size oldParent, gfx::Size newParent) {
  unsigned m = autoresizingMask_;
  if (m == Autoresizing::None) return;
  // The right and bottom margins are measured against the old parent size.
  float x = frame_.x(), w = frame_.width(), right = oldParent.width - frame_.maxX();
  float y = frame_.y(), h = frame_.height(), bottom = oldParent.height - frame_.maxY();
  distribute(newParent.width - oldParent.width, x, m & Autoresizing::FlexibleLeftMargin, w,
             m & Autoresizing::FlexibleWidth, right, m & Autoresizing::FlexibleRightMargin);
  distribute(newParent.height - oldParent.height, y, m & Autoresizing::FlexibleTopMargin, h,
             m & Autoresizing::FlexibleHeight, bottom, m & Autoresizing::FlexibleBottomMargin);
  setFrame({x, y, w, h});
}

// ---------------------------------------------------------------- input

bool View::pointInside(gfx::Point p) const {
  gfx::Rect b = bounds();
  return b.contains(p);
}

std::shared_ptr<View> View::hitTest(gfx::Point p) {
  // Views that are hidden, non-interactive or nearly transparent (alpha below 0.01) take no
  // touches, and neither do their subtrees.
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01f) return nullptr;
  if (!pointInside(p)) return nullptr;
  // Goes from last to first so the view drawn on top is found first. Model frames are used, not
  // presentation frames.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View& child = **it;
    gfx::Point cp = p - child.frame_.origin + child.boundsOrigin();
    if (auto hit = child.hitTest(cp)) return hit;
  }
  return shared_from_this();
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& r) {
  if (!r) return;
  // Moves the recognizer from another view. Adding it twice to the same view is ignored.
  if (r->view_ && r->view_ != this) r->view_->removeGestureRecognizer(r.get());
  if (std::find(recognizers_.begin(), recognizers_.end(), r) != recognizers_.end()) return;
  r->view_ = this;
  recognizers_.push_back(r);
}

void View::removeGestureRecognizer(const GestureRecognizer* r) {
  std::erase_if(recognizers_, [&](const std::shared_ptr<GestureRecognizer>& x) {
    if (x.get() != r) return false;
    x->view_ = nullptr;
    return true;
  });
}

void View::passTouchToNextResponder(TouchPhase phase, const Touch& t) {
  // A view controller attached to this view gets the touch before the superview. With neither, the
  // touch is dropped.
  if (auto vc = controller_.lock()) {
    switch (phase) {
      case TouchPhase::Began: return vc->touchesBegan(t);
      case TouchPhase::Moved: return vc->touchesMoved(t);
      case TouchPhase::Ended: return vc->touchesEnded(t);
      case TouchPhase::Cancelled: return vc->touchesCancelled(t);
    }
  }
  if (!parent_) return;
  switch (phase) {
    case TouchPhase::Began: return parent_->touchesBegan(t);
    case TouchPhase::Moved: return parent_->touchesMoved(t);
    case TouchPhase::Ended: return parent_->touchesEnded(t);
    case TouchPhase::Cancelled: return parent_->touchesCancelled(t);
  }
}

void View::touchesBegan(const Touch& t) { passTouchToNextResponder(TouchPhase::Began, t); }
void View::touchesMoved(const Touch& t) { passTouchToNextResponder(TouchPhase::Moved, t); }
void View::touchesEnded(const Touch& t) { passTouchToNextResponder(TouchPhase::Ended, t); }
void View::touchesCancelled(const Touch& t) { passTouchToNextResponder(TouchPhase::Cancelled, t); }

bool View::isFirstResponder() const {
  Window* w = window();
  return w && w->firstResponder() == this;
}

bool View::endEditing() {
  Window* w = window();
  // Returns false when no first responder lies in this subtree, and otherwise returns whether it
  // agreed to resign.
  if (!w || !w->firstResponder() || !w->firstResponder()->isDescendantOf(this)) return false;
  return w->firstResponder()->resignFirstResponder();
}

// ---------------------------------------------------------------- coordinates

namespace {
gfx::Point toWindow(const View* v, gfx::Point p) {
  // Each level adds its frame origin and subtracts its scroll (bounds origin). A child at (10,20)
  // inside a root scrolled to (0,50) maps (0,0) to (10,−30).
  for (; v; v = v->superviewPtr()) p = p - v->bounds().origin + v->frame().origin;
  return p;
}
gfx::Point fromWindow(const View* v, gfx::Point p) {
  std::vector<const View*> chain;
  for (; v; v = v->superviewPtr()) chain.push_back(v);
  // Undoes toWindow from the root down.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = p - (*it)->frame().origin + (*it)->bounds().origin;
  return p;
}
}  // namespace

gfx::Point View::convertPoint(gfx::Point p, const View* from) const {
  // A null `from` means p is already in window coordinates.
  gfx::Point w = from ? toWindow(from, p) : p;
  return fromWindow(this, w);
}

gfx::Point View::convertPointTo(gfx::Point p, const View* to) const {
  gfx::Point w = toWindow(this, p);
  return to ? fromWindow(to, w) : w;
}

// Only the origin is converted; the size is kept as it is.
gfx::Rect View::convertRect(gfx::Rect r, const View* from) const { return {convertPoint(r.origin, from), r.size}; }
gfx::Rect View::convertRectTo(gfx::Rect r, const View* to) const { return {convertPointTo(r.origin, to), r.size}; }

gfx::Rect View::presentationFrameInWindow() const {
  double now = base::RunLoop::main().now();
  gfx::Rect f = presentationFrame();
  // A layer position being animated replaces the frame's center, here and at each ancestor.
  if (auto pos = layer_.presentationPosition(now)) f.origin = f.origin + (*pos - f.center());
  gfx::Point origin = f.origin;
  for (const View* v = parent_; v; v = v->parent_) {
    gfx::Rect pf = v->presentationFrame();
    if (auto pos = v->layer_.presentationPosition(now)) pf.origin = pf.origin + (*pos - pf.center());
    origin = origin - v->presentationBoundsOrigin() + pf.origin;
  }
  return {origin, f.size};
}

// ---------------------------------------------------------------- drawing

void View::setNeedsDisplay() {
  const View* v = this;
  while (v->parent_) v = v->parent_;
  auto* w = dynamic_cast<Window*>(const_cast<View*>(v));
  if (!w) return;
  // The window itself dirties its whole area. A view outside any window does nothing.
  if (w == this) return w->markDirty();
  w->invalidateView(*this);
}

void View::setNeedsFullDisplay() {
  if (Window* w = window()) w->markDirty();
}

void View::render(gfx::Canvas& canvas) {
  if (hidden_) return;
  float a = presentationAlpha();
  if (a <= 0.001f) return;
  gfx::Rect f = renderedFrame();
  gfx::Rect local(0, 0, f.width(), f.height());
  float radius = layer_.cornerRadius();

  canvas.save();
  canvas.translate(f.x(), f.y());
  // Only what meets the clip is painted: a repaint of a small area skips everything else.
  const gfx::Rect clip = canvas.clipBounds();
  // A view that paints outside its own clip area can still have children reaching into the clip,
  // so it is skipped only when it masks or has no children.
  if (!paintedArea(local).intersects(clip) && (layer_.masksToBounds() || subviews_.empty())) {
    canvas.restore();
    return;
  }
  renderClipped(canvas, local, a, radius, clip);
  canvas.restore();
}

gfx::Rect View::renderedFrame() const {
  gfx::Rect f = presentationFrame();
  if (auto pos = layer_.presentationPosition(base::RunLoop::main().now())) f.origin = f.origin + (*pos - f.center());
  return f;
}

gfx::Rect View::opaqueCover(const gfx::Rect& local, float radius, int depth) const {
  // Only whole pixels inside a rounded fill are sure to be covered: the corners are left out.
  if (backgroundColor_ && backgroundColor_->a >= 1) return local.insetBy(radius, radius);
  gfx::Rect best;
  // depth limits how many levels of children are searched.
  if (depth <= 0) return best;
  const gfx::Point origin = presentationBoundsOrigin();
  for (const auto& child : subviews_) {
    // Only fully opaque, visible children can cover anything.
    if (child->hidden_ || child->presentationAlpha() < 0.999f) continue;
    const gfx::Rect f = child->renderedFrame();
    gfx::Rect cover = child->opaqueCover({{}, f.size}, child->layer_.cornerRadius(), depth - 1)
                          .offsetBy(f.x() - origin.x, f.y() - origin.y);
    if (layer_.masksToBounds()) cover = cover.intersection(local.insetBy(radius, radius));
    // Keeps the single child cover with the largest area.
    if (!cover.isEmpty() && (best.isEmpty() || cover.width() * cover.height() > best.width() * best.height())) best = cover;
  }
  return best;
}

// Everything the view paints itself (shadow, background, drawing, border), in its own coordinates.
gfx::Rect View::paintedArea(const gfx::Rect& local) const {
  constexpr float kSpill = 2;   // antialiased edges and text shadows
  gfx::Rect r = local;
  if (layer_.hasShadow()) {
    float blur = std::max(layer_.shadowRadius(), 0.0f);
    gfx::Size off = layer_.shadowOffset();
    // For example, a 100×40 view with shadow offset (0,3) and radius 4 unites to (−4,−1,108,48),
    // which becomes (−6,−3,112,52) after the spill.
    r = r.united(layer_.shadowPath().value_or(local).offsetBy(off.width, off.height).insetBy(-blur, -blur));
  }
  return r.insetBy(-kSpill, -kSpill);
}

void View::renderClipped(gfx::Canvas& canvas, const gfx::Rect& local, float a, float radius, const gfx::Rect& clip) {
  const bool paintsSelf = paintedArea(local).intersects(clip);
  // A translucent view draws into a group, so its overlapping children fade as one image instead
  // of showing through each other.
  bool group = a < 0.999f;
  if (group) canvas.beginLayer(a);
  if (paintsSelf && layer_.hasShadow()) {
    gfx::Rect shape = layer_.shadowPath().value_or(local);
    gfx::Color c = layer_.shadowColor();
    // What an opaque background paints next hides the shadow under it.
    canvas.drawShadow(shape, radius, c.withAlpha(c.a * layer_.shadowOpacity()), layer_.shadowOffset(),
                      layer_.shadowRadius(), opaqueCover(local, radius, kCoverDepth));
  }
  if (paintsSelf && backgroundColor_ && backgroundColor_->a > 0) {
    if (radius > 0)
      canvas.fillRoundedRect(local, radius, *backgroundColor_);
    else
      canvas.fillRect(local, *backgroundColor_);
  }
  canvas.save();
  if (layer_.masksToBounds()) {
    if (radius > 0)
      canvas.clipRounded(local, radius);
    else
      canvas.clip(local);
  }
  if (paintsSelf) draw(canvas);
  // When the view masks and its own rect misses the clip, nothing its children draw could show, so
  // they are skipped.
  if (!subviews_.empty() && !(layer_.masksToBounds() && !local.intersects(clip))) {
    gfx::Point origin = presentationBoundsOrigin();
    // Children are placed in bounds coordinates, so the scroll offset is applied once for all of
    // them.
    canvas.translate(-origin.x, -origin.y);
    for (auto& child : std::vector<std::shared_ptr<View>>(subviews_)) child->render(canvas);
  }
  // The border goes on after the restore, so it is drawn over the children and is not clipped.
  canvas.restore();
  if (paintsSelf && layer_.borderWidth() > 0 && layer_.borderColor().a > 0) {
    float bw = layer_.borderWidth();
    // The stroke is inset by half its width so it stays inside the view. For example, width 2 on
    // 100×40 strokes (1,1,98,38), with the radius reduced by 1.
    canvas.strokeRoundedRect({bw / 2, bw / 2, local.width() - bw, local.height() - bw}, std::max(0.0f, radius - bw / 2), bw,
                             layer_.borderColor());
  }
  if (group) canvas.endLayer();
}

// The base view adds no fields; subclasses such as TextField call this first and then add their
// own.
void View::dumpFields(base::Value::Dict&) const {}

}  // namespace ui
