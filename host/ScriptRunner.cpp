/*
 * Plays a parsed script against one window, one command at a time, through an injected Clocking
 * pair that either advances the main run loop's manual clock or pumps a live window. Each input
 * command sends touches, text or keys to the window and then settles, so work posted for "right
 * after" the input runs before the next command. Snapshot and dump commands delegate to
 * writeSnapshot and writeDump at the runner's scale. Failures stop the run and leave one message
 * in error_. The quit_ flag also stops it, and stays set for quitRequested.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "host/ScreenRegistry.h"
#include "host/Snapshot.h"
#include "host/StateDump.h"
#include "kit/DrawerController.h"
#include "ui/Device.h"
#include "ui/NavigationController.h"
#include "ui/ViewDump.h"
#include "ui/Window.h"

namespace host {

using Kind = ScriptCommand::Kind;

ScriptRunner::Clocking ScriptRunner::manualClocking() {
  // Both lambdas go to the main loop each time they are called, so the runner keeps no reference
  // to a run loop of its own.
  return {[](double seconds) { base::RunLoop::main().runFor(seconds); },
          [](double timeout) { return base::RunLoop::main().runUntilIdle(timeout); }};
}

ScriptRunner::ScriptRunner(std::shared_ptr<ui::Window> window, float scale, Clocking clocking)
    : window_(std::move(window)), scale_(scale), clocking_(std::move(clocking)) {}

bool ScriptRunner::run(const Script& script) {
  if (!script.ok()) {
    // Parse errors already carry their "line N:" prefix, so they are only joined, one per line.
    error_ = fmt::format("{}", fmt::join(script.errors, "\n"));
    return false;
  }
  for (const auto& cmd : script.commands) {
    if (!execute(cmd)) return false;
    // Checked after execute so that `quit` itself succeeds and nothing after it runs.
    if (quit_) break;
  }
  return true;
}

bool ScriptRunner::fail(const ScriptCommand& cmd, const std::string& message) {
  error_ = fmt::format("line {}: {}: {}", cmd.line, commandName(cmd.kind), message);
  return false;
}

// Lets work that the input posted for "right after" run, without moving time.
void ScriptRunner::settle() { clocking_.advance(0); }

void ScriptRunner::tap(gfx::Point p) {
  // Down and up at the same point with no time between them.
  window_->touchDown(p);
  window_->touchUp(p);
  settle();
}

void ScriptRunner::drag(gfx::Point from, gfx::Point to, double seconds, bool hold) {
  // One move per frame. For 0.3 s, 0.3 / (1/60) may land a hair above 18, and the 1e-9 keeps ceil
  // at 18 rather than 19. A zero duration gives ceil of a tiny negative, so max forces one step
  // with dt 0.
  int steps = std::max(1, int(std::ceil(seconds / kFrameSeconds - 1e-9)));
  double dt = seconds / steps;
  window_->touchDown(from);
  for (int i = 1; i <= steps; ++i) {
    clocking_.advance(dt);
    // At i == steps, t is exactly 1, so the last move lands on `to`.
    float t = float(i) / float(steps);
    window_->touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  if (hold) {
    // Resting leaves no speed to decelerate with; the last sample repeats the place.
    clocking_.advance(kHoldSeconds);
    window_->touchMoved(to);
  }
  window_->touchUp(to);
  settle();
}

bool ScriptRunner::show(const ScriptCommand& cmd) {
  auto vc = ScreenRegistry::shared().make(cmd.text);
  if (!vc) {
    auto names = ScreenRegistry::shared().names();
    return fail(cmd, fmt::format("no screen named '{}' (known: {})", cmd.text,
                                 names.empty() ? std::string("none") : fmt::format("{}", fmt::join(names, ", "))));
  }
  // A drawer root is looked through to its centre; any other root is used as it stands.
  auto root = window_->rootViewController();
  auto centre = root;
  if (auto drawer = std::dynamic_pointer_cast<kit::DrawerController>(root)) centre = drawer->centreViewController();
  auto nav = std::dynamic_pointer_cast<ui::NavigationController>(centre);
  if (!nav) return fail(cmd, "the centre screen is not a navigation stack");
  // Pushed animated; settle runs no time, so the animation completes only during a later wait or
  // idle.
  nav->pushViewController(vc, true);
  settle();
  return true;
}

bool ScriptRunner::execute(const ScriptCommand& cmd) {
  std::string error;
  switch (cmd.kind) {
    case Kind::Wait:
      clocking_.advance(cmd.seconds);
      return true;
    case Kind::Idle:
      // Idle's seconds is a real-time limit, not run-loop time.
      if (!clocking_.idle(cmd.seconds)) return fail(cmd, fmt::format("still busy after {} s", cmd.seconds));
      return true;
    case Kind::Tap:
      tap(cmd.from);
      return true;
    case Kind::TapText: {
      auto place = ui::findTextPlace(*window_, cmd.text);
      if (!place) return fail(cmd, fmt::format("no visible view shows '{}'", cmd.text));
      // Taps the centre of the found view's frame in window coordinates.
      tap(place->frameInWindow.center());
      return true;
    }
    case Kind::Drag:
      drag(cmd.from, cmd.to, cmd.seconds, cmd.hold);
      return true;
    case Kind::Type:
      window_->typeText(cmd.text);
      settle();
      return true;
    case Kind::Key:
      // Only "return" and "tab" are matched; every other name sends Backspace.
      window_->key(cmd.text == "return" ? ui::Key::Return : cmd.text == "tab" ? ui::Key::Tab : ui::Key::Backspace);
      settle();
      return true;
    case Kind::Show:
      return show(cmd);
    case Kind::Snapshot:
      return writeSnapshot(*window_, scale_, cmd.text, &error) || fail(cmd, error);
    case Kind::Dump:
      return writeDump(*window_, scale_, cmd.text, &error) || fail(cmd, error);
    case Kind::Rotate:
      ui::Device::current().setOrientation(*ui::orientationNamed(cmd.text));
      settle();
      return true;
    case Kind::Quit:
      quit_ = true;
      return true;
  }
  // Reached only for a kind value outside the enumerators handled above, since every handled case
  // returns.
  return fail(cmd, "unknown command");
}

}  // namespace host
