#pragma once
// What changed on screen since the window last drew, so that a redraw can repaint only that.
// A changed view records the area it draws (its frame, shadow and unclipped subviews), kept
// in the content coordinates of the nearest scroll view around it, so the record follows the
// content when that scroll view moves before the redraw. A scroll view records its offset
// before the first change; at the redraw its already drawn pixels are moved by the offset
// change (when the move is exact: whole pixels, opaque, nothing animating) and only the
// uncovered band and whatever is drawn above it are repainted.

#include <memory>
#include <vector>

#include "gfx/Geometry.h"

namespace gfx {
class Surface;
}

namespace ui {

class ScrollView;
class View;
class Window;

class Damage {
public:
  // Records the area `view` draws in now (call before and after a change that moves it).
  void addView(const View& view);
  // Call before a scroll view's offset changes.
  void willScroll(const ScrollView& scrollView);
  bool isEmpty() const { return areas_.empty() && scrolls_.empty(); }
  // Too many records to be worth tracking: the caller redraws everything.
  bool overflowed() const { return areas_.size() > kMaxAreas; }
  void clear();

  // Moves the pixels of scrolled areas in `surface` (the window's last drawing at `scale`)
  // and returns the window rectangles to repaint, in points.
  std::vector<gfx::Rect> resolve(Window& window, gfx::Surface& surface, float scale);

  // The area `view` draws in, in its superview's bounds coordinates, as shown right now.
  static gfx::Rect drawnExtent(const View& view);

private:
  static constexpr size_t kMaxAreas = 256;
  struct Area {
    std::weak_ptr<const View> anchor;   // the scroll view whose content holds `rect`; none: the window
    bool inWindow = true;
    gfx::Rect rect;
  };
  struct Scroll {
    std::weak_ptr<const ScrollView> view;
    gfx::Point offsetBefore;
  };
  struct Move {
    const ScrollView* view;
    gfx::Rect visible;   // window points
    gfx::Point shift;    // how far the pixels moved, points
  };
  std::vector<gfx::Rect> moveScrolledPixels(Window& window, gfx::Surface& surface, float scale, std::vector<Move>& moves);
  void addAreas(Window& window, const std::vector<Move>& moves, std::vector<gfx::Rect>& out) const;
  static void addOccluders(const Move& move, std::vector<gfx::Rect>& out);

  std::vector<Area> areas_;
  std::vector<Scroll> scrolls_;
};

}  // namespace ui
