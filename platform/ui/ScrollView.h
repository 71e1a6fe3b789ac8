#pragma once
// A view whose bounds origin is the content offset. Finger drags move the content (the
// window hands a drag over once the finger has moved 10 points); on release it decelerates
// with the release velocity, bounces back from beyond the edges, or settles on a page.
//
// Delegate calls come in the platform's order: willBeginDragging, didScroll (each move),
// didEndDragging(willDecelerate); then, when it decelerates, willBeginDecelerating, didScroll
// (each frame), didEndDecelerating. setContentOffset(animated) and scrollRectToVisible(animated)
// move the offset over 0.3 s with didScroll each frame and end with didEndScrollingAnimation.
//
// Paging rule: the page is the bounds size. A release faster than 200 points/s picks the next
// page in the direction of the flick (never more than one page from where the drag began);
// a slower release picks the page nearest to the offset.

#include <deque>
#include <memory>

#include "ui/View.h"

namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

class ScrollView : public View {
public:
  explicit ScrollView(gfx::Rect frame = {});
  ~ScrollView() override;
  std::string className() const override { return "ScrollView"; }

  gfx::Point contentOffset() const { return offset_; }
  void setContentOffset(gfx::Point offset);   // animatable with ui::animate
  void setContentOffset(gfx::Point offset, bool animated);
  gfx::Point presentationContentOffset() const;
  gfx::Size contentSize() const { return contentSize_; }
  // At rest, an offset beyond the new content's end is brought back to it (didScroll follows).
  void setContentSize(gfx::Size size);
  gfx::EdgeInsets contentInset() const { return inset_; }
  void setContentInset(gfx::EdgeInsets inset);   // animatable with ui::animate
  gfx::EdgeInsets presentationContentInset() const;
  // Scrolls the least distance that shows `rect` (content coordinates); no-op when shown.
  void scrollRectToVisible(gfx::Rect rect, bool animated);

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool on) { scrollEnabled_ = on; }
  bool isPagingEnabled() const { return paging_; }
  void setPagingEnabled(bool on) { paging_ = on; }
  bool bounces() const { return bounces_; }
  void setBounces(bool on) { bounces_ = on; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool on) { scrollsToTop_ = on; }

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isTracking() const { return tracking_; }

  void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

  // Offset limits: from (-inset.left, -inset.top) to (contentSize + inset - bounds size), at least the minimum.
  gfx::Point minContentOffset() const;
  gfx::Point maxContentOffset() const;
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;

  // --- Finger and wheel input, driven by the window ---
  void panBegan(const Touch& touch);   // the drag is ours from now on
  void panMoved(const Touch& touch);
  void panEnded(const Touch& touch);
  void panCancelled(const Touch& touch);
  // A finger came down on this view: stops deceleration or an offset animation; true if it did.
  bool catchMotion();
  // The finger that caught a motion was lifted without dragging: settle back in range / on a page.
  void releaseWithoutDrag();
  void scrollWheel(float dx, float dy);

  void dumpFields(base::Value::Dict& node) const override;
  gfx::Point presentationBoundsOrigin() const override { return presentationContentOffset(); }

protected:
  gfx::Point boundsOrigin() const override { return offset_; }
  void setBoundsOrigin(gfx::Point p) override { setContentOffset(p); }
  PropertyValue modelValue(Property p) const override;
  void draw(gfx::Canvas& canvas) override;
  // Called whenever the model offset changed (tables lay out their cells here).
  virtual void didChangeContentOffset() {}
  void notifyDidScroll();

private:
  struct Sample {
    gfx::Point position;
    double time;
  };
  enum class Motion { None, Decelerating, Animating };
  void setOffsetInternal(gfx::Point offset, bool notify);
  gfx::Point clampOffset(gfx::Point p) const;
  gfx::Point rubberBand(gfx::Point unclamped) const;
  gfx::Point releaseVelocity() const;
  gfx::Point pageTarget(gfx::Point velocity) const;
  void startDeceleration(gfx::Point velocity);
  bool stepDeceleration(double now);
  void startOffsetAnimation(gfx::Point target, double duration, bool asDeceleration);
  bool stepOffsetAnimation(double now);
  void finishMotion();
  std::shared_ptr<ScrollViewDelegate> liveDelegate() const { return delegate_.lock(); }

  gfx::Point offset_;
  gfx::Size contentSize_;
  gfx::EdgeInsets inset_;
  bool scrollEnabled_ = true;
  bool paging_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool showsVertical_ = true;
  bool showsHorizontal_ = true;
  bool scrollsToTop_ = true;
  bool dragging_ = false;
  bool tracking_ = false;
  bool decelerating_ = false;
  std::weak_ptr<ScrollViewDelegate> delegate_;

  // drag state
  gfx::Point dragStartOffset_;
  gfx::Point dragStartTouch_;
  gfx::Point lastTouch_;
  std::deque<Sample> samples_;
  // motion state
  Motion motion_ = Motion::None;
  int motionGeneration_ = 0;
  gfx::Point velocity_;
  double lastStep_ = 0;
  gfx::Point animFrom_, animTo_;
  double animBegin_ = 0, animDuration_ = 0;
  bool animAsDeceleration_ = false;
  double lastWheelTime_ = -1;
};

}  // namespace ui
