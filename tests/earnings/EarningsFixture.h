#pragma once
// The earnings screen as the app places it: the right drawer of a drawer container in the
// window, in a fresh application home, on the manual clock, against one in-process local
// service whose scripts and request log are cleared for every test.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FreshAppHome.h"
#include "LocalService.h"
#include "controller/TNProfitViewController.h"
#include "kit/DrawerController.h"
#include "root/TNAppDelegate.h"
#include "view/TNProfitTableViewCell.h"
#include "ui/Window.h"

struct IncomeRow {
  std::string title, time, money, status;
};

class EarningsFixture : public ::testing::Test {
protected:
  static constexpr const char* kEndpoint = "incomeinfo.php";

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static localservice::LocalService& service() { return *service_; }

  void signIn(const std::string& token = "token-42");
  // Signs in, opens the drawer and pages to page 3 (30 entries and the extra row).
  void signInAndPageThroughThreePages();
  // Opens the right drawer (an appearance of the screen) / closes it, without animation,
  // then runs until idle (answers to requests in flight arrive) unless `settle` is false.
  void openDrawer(bool settle = true);
  void closeDrawer(bool settle = true);
  // Runs the main loop until `count` income requests have arrived and been answered, and
  // the work they posted has run.
  void waitForAnswers(size_t count);
  // Runs until nothing is pending.
  void idle();

  // The rows the table shows (data source count) and the table's own count after reload.
  int rowCount();
  // Asks the data source for row `row`, as the table does when the row is about to be shown.
  std::shared_ptr<TNProfitTableViewCell> showRow(int row);
  // Scrolls the table to its end so its last rows are laid out.
  void scrollToEnd();
  std::vector<std::string> pageIds() const;

  // An answer of "incomeinfo.php" with `count` entries numbered from `first`.
  static std::string page(int first, int count, const std::string& all = "12.5", const std::string& unpaid = "3");
  static std::string answer(const std::vector<IncomeRow>& rows, const std::string& totals);
  void enqueue(const std::string& body, int delayMs = 0);
  void enqueueFailure(const std::string& message);

  std::optional<testsupport::FreshAppHome> home_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<TNAppDelegate> delegate_;
  std::shared_ptr<TNProfitViewController> profit_;
  std::shared_ptr<kit::DrawerController> drawer_;

private:
  static std::unique_ptr<localservice::LocalService> service_;
};
