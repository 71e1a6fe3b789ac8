#pragma once
// Shared fixture: the main run loop on a manual clock, a tall screen, and a window.

#include <gtest/gtest.h>

#include <memory>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
  void SetUp() override {
    base::RunLoop::main().setClock(clock);
    ui::Screen::main().setTall(true);
  }
  void TearDown() override {
    for (auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(-1, false);
    idle();
    ui::Application::shared().resetForTesting();
  }
  // Advances the clock through every frame and timer due in `seconds`.
  void run(double seconds) { base::RunLoop::main().runFor(seconds); }
  void idle() { base::RunLoop::main().runUntilIdle(); }
  double now() const { return clock->now(); }
  std::shared_ptr<ui::Window> makeWindow() {
    auto w = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    w->makeKeyAndVisible();
    return w;
  }

  std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>(100);
};

inline void expectRect(const gfx::Rect& r, float x, float y, float w, float h, float tol = 0.01f) {
  EXPECT_NEAR(r.x(), x, tol);
  EXPECT_NEAR(r.y(), y, tol);
  EXPECT_NEAR(r.width(), w, tol);
  EXPECT_NEAR(r.height(), h, tol);
}

}  // namespace uitest
