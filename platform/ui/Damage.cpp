/*
 * Tracks screen damage between redraws and turns it into window rectangles to repaint. addView
 * records a view's drawn extent in the content coordinates of its nearest scroll ancestor.
 * willScroll keeps each scroll view's offset from before its first change. resolve then runs three
 * steps in order: it moves the pixels of scrolled views that can be moved exactly and queues the
 * uncovered bands, converts recorded areas to window points along with where moved pixels carried
 * stale content, and repaints siblings drawn above each moved view; all records are then cleared.
 */
#include "ui/Damage.h"

#include <cmath>
#include <cstring>

#include "base/RunLoop.h"
#include "gfx/Surface.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Room around a view for what its drawing may spill (antialiased edges, text shadows).
constexpr float kMargin = 2;

double now() { return base::RunLoop::main().now(); }

// The frame as drawn right now (animations and layer key frames included).
gfx::Rect shownFrame(const View& v) {
  gfx::Rect f = v.presentationFrame();
  // The layer position is a centre, so the origin moves by its distance from the frame centre:
  // frame (0, 0, 100, 50) with position (60, 25) gives origin (10, 0).
  if (auto pos = v.layer().presentationPosition(now())) f.origin = f.origin + (*pos - f.center());
  return f;
}

gfx::Rect shownBounds(const View& v) { return {v.presentationBoundsOrigin(), v.presentationFrame().size}; }

// A rectangle in `v`'s bounds coordinates, in its superview's.
gfx::Rect toParent(const View& v, const gfx::Rect& r) {
  gfx::Rect f = shownFrame(v);
  gfx::Point o = v.presentationBoundsOrigin();
  // Example: frame origin (10, 20) and bounds origin (0, 100) map content point (0, 100) to (10,
  // 20).
  return r.offsetBy(f.x() - o.x, f.y() - o.y);
}

// A rectangle in `from`'s bounds coordinates, in the window's, cut by every clipping view on the way.
gfx::Rect toWindow(const View* from, gfx::Rect r, const Window& window) {
  for (const View* v = from; v && v != &window; v = v->superviewPtr()) {
    // Each clipping view cuts the rectangle in its own bounds coordinates, before the step up to
    // its superview.
    if (v->clipsToBounds()) r = r.intersection(shownBounds(*v));
    r = toParent(*v, r);
  }
  // The loop stops below the window without converting through it, so the result stays in the
  // window's bounds coordinates.
  return r.intersection(window.bounds());
}

const ScrollView* scrollAncestor(const View& view) {
  for (const View* v = view.superviewPtr(); v; v = v->superviewPtr())
    if (auto* sv = dynamic_cast<const ScrollView*>(v)) return sv;
  return nullptr;
}

// Whole at the pixel scale within 1e-3: 0.5 points is whole at scale 2 but not at scale 1.
bool isWhole(float v, float scale) { return std::abs(v * scale - std::round(v * scale)) < 1e-3f; }

bool isPixelAligned(const gfx::Rect& r, float scale) {
  return isWhole(r.x(), scale) && isWhole(r.y(), scale) && isWhole(r.width(), scale) && isWhole(r.height(), scale);
}

// The scroll view shows on screen as an opaque, unanimated rectangle whose pixels can be moved.
bool canMovePixels(const ScrollView& sv) {
  auto bg = sv.backgroundColor();
  // Translucency, a rounded corner or a border would mix the moved pixels with what lies behind or
  // around them.
  if (!bg || bg->a < 1 || sv.layer().cornerRadius() > 0 || sv.layer().borderWidth() > 0) return false;
  double t = now();
  for (const View* v = &sv; v; v = v->superviewPtr())
    if (v->isHidden() || v->presentationAlpha() < 1 || v->hasRunningAnimations(t)) return false;
  return true;
}

// Moves the pixels of `r` (pixels, inside the surface) by (dx, dy) pixels.
void movePixels(gfx::Surface& surface, int x, int y, int w, int h, int dx, int dy) {
  uint8_t* data = surface.data();
  const int stride = surface.stride();
  // Only the part that stays inside the rectangle is copied; a shift as large as the rectangle
  // copies nothing.
  const int copyW = w - std::abs(dx), copyH = h - std::abs(dy);
  if (copyW <= 0 || copyH <= 0) return;
  // With a negative shift the source starts |dx| pixels in and lands at x; each pixel is four
  // bytes.
  const int srcX = dx >= 0 ? x : x - dx, dstX = srcX + dx;
  const int srcY = dy >= 0 ? y : y - dy;
  for (int i = 0; i < copyH; ++i) {
    const int row = dy > 0 ? copyH - 1 - i : i;   // moving down: bottom rows first
    uint8_t* dst = data + static_cast<size_t>(srcY + row + dy) * stride + static_cast<size_t>(dstX) * 4;
    const uint8_t* src = data + static_cast<size_t>(srcY + row) * stride + static_cast<size_t>(srcX) * 4;
    // memmove because source and destination overlap within a row when the horizontal shift is
    // small.
    std::memmove(dst, src, static_cast<size_t>(copyW) * 4);
  }
}

void addShifted(const gfx::Rect& r, const gfx::Rect& visible, gfx::Point shift, std::vector<gfx::Rect>& out) {
  gfx::Rect inside = r.intersection(visible);
  if (inside.isEmpty()) return;
  out.push_back(inside);
  // The pixel move carried this area's content along, so its shifted copy inside the visible
  // rectangle is stale too.
  gfx::Rect moved = inside.offsetBy(shift.x, shift.y).intersection(visible);
  if (!moved.isEmpty()) out.push_back(moved);
}

}  // namespace

gfx::Rect Damage::drawnExtent(const View& view) {
  gfx::Rect f = shownFrame(view);
  gfx::Rect r = f;
  const Layer& layer = view.layer();
  if (layer.hasShadow()) {
    // Without a shadow path the shadow takes the view's own size; a negative radius counts as no
    // blur.
    gfx::Rect shape = layer.shadowPath().value_or(gfx::Rect(0, 0, f.width(), f.height()));
    float blur = std::max(layer.shadowRadius(), 0.0f);
    gfx::Size off = layer.shadowOffset();
    r = r.united(shape.offsetBy(f.x() + off.width, f.y() + off.height).insetBy(-blur, -blur));
  }
  // Unclipped subviews may draw beyond the frame, so their extents, moved from bounds to superview
  // coordinates, join the union.
  if (!view.clipsToBounds()) {
    gfx::Point o = view.presentationBoundsOrigin();
    for (const auto& child : view.subviews())
      if (!child->isHidden()) r = r.united(drawnExtent(*child).offsetBy(f.x() - o.x, f.y() - o.y));
  }
  // Example: frame (10, 10, 100, 40) with no shadow or spill gives (8, 8, 104, 44).
  return r.insetBy(-kMargin, -kMargin);
}

void Damage::addView(const View& view) {
  // Past 256 areas recording stops, and overflowed tells the caller to redraw everything.
  if (overflowed()) return;
  gfx::Rect r = drawnExtent(view);
  const ScrollView* anchor = scrollAncestor(view);
  // Into the anchor's content coordinates (or the window's).
  for (const View* v = view.superviewPtr(); v && v != anchor && v->superviewPtr(); v = v->superviewPtr()) r = toParent(*v, r);
  Area area;
  area.rect = r;
  if (anchor) {
    area.anchor = std::static_pointer_cast<const View>(anchor->shared_from_this());
    // An anchored area is dropped at resolve time if its scroll view is gone or no longer in the
    // window.
    area.inWindow = false;
  }
  areas_.push_back(std::move(area));
}

void Damage::willScroll(const ScrollView& sv) {
  // Only the first record per scroll view counts, so offsetBefore is the offset before all changes
  // since the last redraw.
  for (const auto& s : scrolls_)
    if (s.view.lock().get() == &sv) return;
  scrolls_.push_back({std::static_pointer_cast<const ScrollView>(sv.shared_from_this()), sv.presentationContentOffset()});
}

void Damage::clear() {
  areas_.clear();
  scrolls_.clear();
}

std::vector<gfx::Rect> Damage::moveScrolledPixels(Window& window, gfx::Surface& surface, float scale,
                                                  std::vector<Move>& moves) {
  std::vector<gfx::Rect> out;
  std::vector<std::pair<std::shared_ptr<const ScrollView>, gfx::Point>> scrolled;
  for (const auto& s : scrolls_) {
    auto sv = s.view.lock();
    if (!sv || sv->window() != &window) continue;
    // Example: an offset going from y 0 to 30 gives shift.y -30, so the drawn pixels move up 30
    // points and a 30-point band at the bottom is uncovered.
    gfx::Point shift = s.offsetBefore - sv->presentationContentOffset();
    if (shift.x != 0 || shift.y != 0) scrolled.emplace_back(sv, shift);
  }
  for (const auto& [sv, shift] : scrolled) {
    gfx::Rect visible = toWindow(sv.get(), shownBounds(*sv), window);
    if (visible.isEmpty()) continue;
    bool nested = false;
    for (const auto& other : scrolled)
      if (other.first != sv && sv->isDescendantOf(other.first.get())) nested = true;
    bool movable = !nested && canMovePixels(*sv) && isWhole(shift.x, scale) && isWhole(shift.y, scale) &&
                   isPixelAligned(visible, scale) && std::abs(shift.x) < visible.width() &&
                   std::abs(shift.y) < visible.height();
    if (!movable) {
      out.push_back(visible);
      continue;
    }
    movePixels(surface, int(std::lround(visible.x() * scale)), int(std::lround(visible.y() * scale)),
               int(std::lround(visible.width() * scale)), int(std::lround(visible.height() * scale)),
               int(std::lround(shift.x * scale)), int(std::lround(shift.y * scale)));
    // The bands the move uncovered.
    if (shift.y > 0) out.push_back({visible.x(), visible.y(), visible.width(), shift.y});
    if (shift.y < 0) out.push_back({visible.x(), visible.maxY() + shift.y, visible.width(), -shift.y});
    if (shift.x > 0) out.push_back({visible.x(), visible.y(), shift.x, visible.height()});
    if (shift.x < 0) out.push_back({visible.maxX() + shift.x, visible.y(), -shift.x, visible.height()});
    // Recorded so that addAreas and addOccluders can repaint what the move carried.
    moves.push_back({sv.get(), visible, shift});
  }
  return out;
}

void Damage::addAreas(Window& window, const std::vector<Move>& moves, std::vector<gfx::Rect>& out) const {
  for (const auto& a : areas_) {
    std::shared_ptr<const View> anchor = a.anchor.lock();
    if (!a.inWindow && (!anchor || anchor->window() != &window)) continue;   // gone: its removal was recorded
    // Anchored rectangles are converted with the anchor's current offset, so they follow content
    // that scrolled after they were recorded.
    gfx::Rect r = anchor ? toWindow(anchor.get(), a.rect, window) : a.rect.intersection(window.bounds());
    if (r.isEmpty()) continue;
    out.push_back(r);
    // Stale pixels outside the moved content went along with the move: repaint where they went.
    for (const auto& m : moves)
      if (!anchor || !anchor->isDescendantOf(m.view)) addShifted(r, m.visible, m.shift, out);
  }
}

void Damage::addOccluders(const Move& m, std::vector<gfx::Rect>& out) {
  const View* child = m.view;
  // Walks up from the moved view; at each level, the siblings listed after the child are drawn
  // above it.
  for (const View* parent = child->superviewPtr(); parent; child = parent, parent = parent->superviewPtr()) {
    const auto& subs = parent->subviews();
    bool above = false;
    for (const auto& sib : subs) {
      if (sib.get() == child) {
        above = true;
        continue;
      }
      // Only siblings after the child, drawn above it, had their pixels caught in the move.
      if (!above || sib->isHidden()) continue;
      const Window* window = m.view->window();
      // Both the sibling's current extent and its shifted copy inside the moved rectangle are
      // repainted.
      addShifted(toWindow(parent, drawnExtent(*sib), *window), m.visible, m.shift, out);
    }
  }
}

std::vector<gfx::Rect> Damage::resolve(Window& window, gfx::Surface& surface, float scale) {
  std::vector<Move> moves;
  // The pixel move must come first, because the next two steps need the moves it made.
  std::vector<gfx::Rect> out = moveScrolledPixels(window, surface, scale, moves);
  addAreas(window, moves, out);
  for (const auto& m : moves) addOccluders(m, out);
  // Cleared so that the next redraw starts with no damage.
  clear();
  return out;
}

}  // namespace ui
