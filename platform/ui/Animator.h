#pragma once
// The UI's one frame ticker on the main run loop. Animations register steps; each frame
// (1/60 s of clock time) every step runs with now() and says whether it has more to do.
// While any step is pending the run loop is not idle, and the windows are marked dirty so
// that moving things are redrawn.

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class View;

class Animator {
public:
  static Animator& shared();

  // `step(now)` returns true while it still has work; it is dropped after returning false.
  void addStep(std::function<bool(double now)> step);
  // Redraw `view` on every frame while it has running property or key-frame animations.
  void watch(const std::shared_ptr<View>& view);
  bool hasWork() const { return !steps_.empty() || !watched_.empty(); }
  // Runs one frame at `now` (the run loop ticker calls this).
  bool tick(double now);

private:
  Animator() = default;
  void ensureTicker();

  std::vector<std::function<bool(double)>> steps_;
  std::vector<std::weak_ptr<View>> watched_;
  int tickerId_ = -1;
};

}  // namespace ui
