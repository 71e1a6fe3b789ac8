#pragma once
// The view tree as a value, for the automation dump and for tests. Each node:
// "class", "owner" (inherited from the nearest ancestor that has one; null when none),
// "outlet" (null when none), "frame" ([x, y, w, h] in window points, presentation values,
// so an animation in flight shows where it is drawn), "hidden", "alpha", "tag",
// "backgroundColor" ("#RRGGBBAA" or null), the kind's own fields (View::dumpFields: "text",
// "placeholder", "font", "textColor", "numberOfLines", "image", "enabled", "on",
// "currentPage", "numberOfPages", "contentOffset", "contentSize", "contentInset", ...) and
// "subviews" (back to front).

#include <optional>
#include <string>

#include "base/Value.h"
#include "gfx/Geometry.h"

namespace ui {

class View;

base::Value dumpViewTree(const View& root);

// The front-most view on screen (not hidden, not transparent, nor inside such a view) whose
// shown text (label text, button title, field text) equals `text`; nullptr if none.
View* findViewShowingText(View& root, const std::string& text);

// Where `text` shows, in window points: the frame of the view findViewShowingText finds, or the
// first line of a link with that text inside a web view on screen (the web view is the view).
struct TextPlace {
  View* view = nullptr;
  gfx::Rect frameInWindow;
};
std::optional<TextPlace> findTextPlace(View& root, const std::string& text);

}  // namespace ui
