#pragma once
// Shared set-up of the model tests: a fresh application home, the manual clock, a window as
// the application delegate's window, and one in-process local service whose scripts and
// request log are cleared for every test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FreshAppHome.h"
#include "LocalService.h"
#include "root/TNAppDelegate.h"
#include "ui/Window.h"

class ModelFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static localservice::LocalService& service() { return *service_; }
  std::shared_ptr<ui::Window> window() const { return window_; }
  size_t hudCount() const;
  // Lines written to the log since SetUp.
  std::vector<std::string> logLines() const;
  // Runs the main loop until `done` or fails the test after a real-time limit.
  void waitFor(const std::function<bool()>& done, double seconds = 20);

  std::optional<testsupport::FreshAppHome> home_;

private:
  static std::unique_ptr<localservice::LocalService> service_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<TNAppDelegate> delegate_;
};
