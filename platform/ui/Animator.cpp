#include "ui/Animator.h"

#include "base/RunLoop.h"
#include "ui/View.h"

namespace ui {

Animator& Animator::shared() {
  static Animator* animator = new Animator();   // lives as long as the process (the run loop holds its ticker)
  return *animator;
}

void Animator::ensureTicker() {
  if (tickerId_ < 0) tickerId_ = base::RunLoop::main().addTicker([this](double now) { return tick(now); });
  base::RunLoop::main().requestFrame();   // new work: the loop is not idle until it is done
}

void Animator::addStep(std::function<bool(double)> step) {
  steps_.push_back(std::move(step));
  ensureTicker();
}

void Animator::watch(const std::shared_ptr<View>& view) {
  for (auto& w : watched_)
    if (w.lock() == view) return;
  watched_.push_back(view);
  view->setNeedsFullDisplay();   // the areas it passes through are not tracked
  ensureTicker();
}

bool Animator::tick(double now) {
  // Steps may add steps (a completion that starts the next animation): run a snapshot.
  auto steps = std::move(steps_);
  steps_.clear();
  std::vector<std::function<bool(double)>> keep;
  for (auto& step : steps)
    if (step(now)) keep.push_back(std::move(step));
  keep.insert(keep.end(), std::make_move_iterator(steps_.begin()), std::make_move_iterator(steps_.end()));
  steps_ = std::move(keep);

  std::vector<std::weak_ptr<View>> still;
  for (auto& w : watched_) {
    auto v = w.lock();
    if (!v) continue;
    v->setNeedsFullDisplay();
    if (v->pruneAnimations(now)) still.push_back(w);
  }
  watched_ = std::move(still);
  return hasWork();
}

}  // namespace ui
