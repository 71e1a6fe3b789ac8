/*
 * Each test gets a window the size of the main screen, set to tall, with the main run loop driven
 * by a manual clock. show gives the window its root controller and makes it key. tap and runFor
 * drive touches and time, and TearDown drains pending work before the window and the application
 * state are released. SpyController logs appearance callbacks so tests can check their order.
 */
#pragma once

// A key window on the manual clock, for the kit's view tests.

#include <gtest/gtest.h>

#include <memory>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace kit::testing {

class UiFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // Every runFor advances this clock, so animations and delayed work move only when a test asks.
    base::RunLoop::main().setClock(clock_);
    ui::Screen::main().setTall(true);
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  }
  void TearDown() override {
    // Running 5 s of manual time lets fades and delayed work finish before the window is dropped
    // and the application is reset.
    base::RunLoop::main().runFor(5);   // let fades and delayed work finish
    window_.reset();
    ui::Application::shared().resetForTesting();
  }
  void show(std::shared_ptr<ui::ViewController> root) {
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
  }
  void tap(gfx::Point p) {
    // Down and up at the same point, with no time passing between them.
    window_->touchDown(p);
    window_->touchUp(p);
  }
  static void runFor(double s) { base::RunLoop::main().runFor(s); }

  std::shared_ptr<base::ManualClock> clock_ = std::make_shared<base::ManualClock>();
  std::shared_ptr<ui::Window> window_;
};

// Records appearance calls as "will+", "did+", "will-", "did-".
class SpyController : public ui::ViewController {
public:
  std::string className() const override { return "SpyController"; }
  std::vector<std::string> calls;

protected:
  void viewWillAppear(bool) override { calls.push_back("will+"); }
  void viewDidAppear(bool) override { calls.push_back("did+"); }
  void viewWillDisappear(bool) override { calls.push_back("will-"); }
  void viewDidDisappear(bool) override { calls.push_back("did-"); }
};

}  // namespace kit::testing
