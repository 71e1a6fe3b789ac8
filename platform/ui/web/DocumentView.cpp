/*
 * A view that draws the page it is given within the visible clip, and reports completed taps to
 * its handler before passing touches on.
 */
#include "ui/web/DocumentView.h"

#include "gfx/Canvas.h"
#include "ui/web/WebDocument.h"

namespace ui::web {

DocumentView::DocumentView() : View(gfx::Rect()) {}

void DocumentView::setPage(WebDocument* page) {
  page_ = page;
  setNeedsDisplay();
}

void DocumentView::touchesBegan(const Touch& touch) {
  touching_ = true;
  passTouchToNextResponder(TouchPhase::Began, touch);
}

void DocumentView::touchesEnded(const Touch& touch) {
  bool tapped = touching_;
  touching_ = false;
  // Only a touch that began here counts as a tap. When the handler returns true the touch is
  // consumed; otherwise it goes to the next responder.
  if (tapped && onTap_ && onTap_(convertPoint(touch.location, nullptr))) return;
  passTouchToNextResponder(TouchPhase::Ended, touch);
}

void DocumentView::touchesCancelled(const Touch& touch) {
  touching_ = false;
  passTouchToNextResponder(TouchPhase::Cancelled, touch);
}

void DocumentView::draw(gfx::Canvas& canvas) {
  if (!page_) return;
  gfx::Rect visible = canvas.clipBounds().intersection(bounds());
  // Nothing is drawn when the clip misses the view's bounds.
  if (visible.isEmpty()) return;
  page_->draw(canvas, visible);
}

}  // namespace ui::web
