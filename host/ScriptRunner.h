#pragma once

// Runs an automation script against the key window. Time is the run loop's: on the manual
// clock (headless) `wait` advances it at once; in the window the runner is given a pump that
// keeps drawing and handling events while real time passes.

#include <functional>
#include <memory>
#include <string>

#include "host/Script.h"

namespace ui {
class Window;
}

namespace host {

class ScriptRunner {
public:
  struct Clocking {
    // Lets `seconds` of run-loop time pass, handling everything due on the way.
    std::function<void(double seconds)> advance;
    // Runs until the loop is idle; false when `timeout` (real seconds) passed first.
    std::function<bool(double timeout)> idle;
  };
  // Manual-clock clocking: runFor and runUntilIdle of the main run loop.
  static Clocking manualClocking();

  ScriptRunner(std::shared_ptr<ui::Window> window, float scale, Clocking clocking);

  // Runs the commands in order, stopping at `quit` or at the first failure.
  bool run(const Script& script);
  bool quitRequested() const { return quit_; }
  const std::string& error() const { return error_; }

  // The single commands (public for tests and the window's own input).
  bool execute(const ScriptCommand& cmd);
  void tap(gfx::Point p);
  void drag(gfx::Point from, gfx::Point to, double seconds, bool hold);

  static constexpr double kHoldSeconds = 0.2;
  static constexpr double kFrameSeconds = 1.0 / 60.0;

private:
  bool fail(const ScriptCommand& cmd, const std::string& message);
  bool show(const ScriptCommand& cmd);
  void settle();

  std::shared_ptr<ui::Window> window_;
  float scale_;
  Clocking clocking_;
  bool quit_ = false;
  std::string error_;
};

}  // namespace host
