#pragma once
// Base of the views that turn touches into actions: state bits (highlighted while a finger
// is down inside, enabled, selected) and target-actions per event. A control receives the
// touches that hit it; tap recognizers of its ancestors do not take them.

#include <functional>
#include <vector>

#include "ui/View.h"

namespace ui {

// States as bits; Normal is no bit.
namespace ControlState {
constexpr unsigned Normal = 0;
constexpr unsigned Highlighted = 1u << 0;
constexpr unsigned Disabled = 1u << 1;
constexpr unsigned Selected = 1u << 2;
}  // namespace ControlState

enum class ControlEvent { TouchDown, TouchUpInside, TouchUpOutside, TouchCancel, ValueChanged, EditingDidBegin, EditingChanged, EditingDidEnd };

class Control : public View {
public:
  using Action = std::function<void()>;
  using SenderAction = std::function<void(Control& sender)>;

  explicit Control(gfx::Rect frame = {});
  std::string className() const override { return "Control"; }

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool on);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool on);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool on);
  unsigned state() const;
  bool isTracking() const { return tracking_; }

  void addTarget(Action action, ControlEvent event);
  void addTarget(SenderAction action, ControlEvent event);
  void removeAllTargets();
  // Runs the actions registered for `event`, in the order they were added.
  void sendActionsForControlEvent(ControlEvent event);

  std::shared_ptr<View> hitTest(gfx::Point point) override;
  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;
  void dumpFields(base::Value::Dict& node) const override;

protected:
  // A finger lifted inside the control (after TouchUpInside was sent).
  virtual void didTapInside() {}
  bool isTouchInside(const Touch& touch) const;

private:
  struct Target {
    ControlEvent event;
    SenderAction action;
  };
  std::vector<Target> targets_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
};

}  // namespace ui
