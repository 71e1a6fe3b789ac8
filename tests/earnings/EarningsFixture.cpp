/*
 * Builds the earnings screen for each test and drives it through the main run loop. One local
 * service is started for the whole suite. Each SetUp clears the service's scripts and request log,
 * points the request manager at it, and builds a fresh home and a tall 320×568 window whose root
 * is a drawer controller holding the earnings controller, then idles. Tests queue answers with
 * enqueue or enqueueFailure before the step that makes a request. They trigger requests by opening
 * the drawer or showing the extra row, then wait with waitForAnswers. page and answer build JSON
 * bodies in the service's format.
 */
#include "EarningsFixture.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

#include "base/Clock.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "common/TNResources.h"
#include "gfx/Image.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "view/TNProfitTableViewCell.h"

std::unique_ptr<localservice::LocalService> EarningsFixture::service_;

void EarningsFixture::SetUpTestSuite() {
  service_ = std::make_unique<localservice::LocalService>();
  // Every test in the suite talks to this one service, so it must start.
  ASSERT_TRUE(service_->start());
}

void EarningsFixture::TearDownTestSuite() { service_.reset(); }

void EarningsFixture::SetUp() {
  home_.emplace("earnings");
  TNResources::install();
  ui::Screen::main().setTall(true);
  gfx::Image::setScreenScale(2);

  // The service outlives each test, so leftover scripts or logged requests would reach the next
  // test.
  service_->clearScripts();
  service_->clearRequests();
  TNRequestManager::setBaseAddress(service_->baseUrl());

  window_ = std::make_shared<ui::Window>(gfx::Rect(0, 0, 320, 568));
  delegate_ = std::make_shared<TNAppDelegate>();
  delegate_->setWindow(window_);
  ui::Application::shared().setDelegate(delegate_);

  profit_ = std::make_shared<TNProfitViewController>();
  drawer_ = std::make_shared<kit::DrawerController>(std::make_shared<ui::ViewController>(), nullptr, profit_);
  window_->setRootViewController(drawer_);
  window_->makeKeyAndVisible();
  // Running until idle lets the first layout and appearance work finish before the test body runs.
  idle();
}

void EarningsFixture::TearDown() {
  idle();
  ui::Application::shared().resetForTesting();
  // The home is dropped last, after pending work has run and the application state was reset.
  home_.reset();
}

void EarningsFixture::signIn(const std::string& token) { UserAccount::instance()->setSession_id(token); }

void EarningsFixture::openDrawer(bool settle) {
  drawer_->openDrawerSide(kit::DrawerController::Side::Right, false);
  // With animation off, the controller must already be appearing or visible; otherwise no
  // appearance, and no request, would follow.
  ASSERT_TRUE(profit_->isAppearing() || profit_->isVisible());
  if (settle) idle();
}

void EarningsFixture::closeDrawer(bool settle) {
  drawer_->closeDrawerAnimated(false);
  ASSERT_FALSE(profit_->isAppearing() || profit_->isVisible());
  if (settle) idle();
}

void EarningsFixture::waitForAnswers(size_t count) {
  auto& loop = base::RunLoop::main();
  // Both conditions are needed: the count shows that the requests reached the service, and the
  // in-flight flag shows that the answer was handled. The limit is 20, and the message reports how
  // many requests arrived.
  ASSERT_TRUE(loop.runUntil([&] { return service_->requestCount(kEndpoint) >= count && !profit_->isRequestInFlight(); },
                            20))
      << "requests seen: " << service_->requestCount(kEndpoint);
  idle();
}

void EarningsFixture::idle() { ASSERT_TRUE(base::RunLoop::main().runUntilIdle(20)); }

int EarningsFixture::rowCount() {
  int fromSource = profit_->numberOfRowsInSection(*profit_->_tableView, 0);
  // A mismatch means the data source changed without the table being reloaded.
  EXPECT_EQ(profit_->_tableView->numberOfRowsInSection(0), fromSource) << "the table was not reloaded";
  return fromSource;
}

std::shared_ptr<TNProfitTableViewCell> EarningsFixture::showRow(int row) {
  // Calling the data source directly stands in for a row coming into view, which for the extra row
  // asks for the next page.
  auto cell = profit_->cellForRowAtIndexPath(*profit_->_tableView, {0, row});
  return std::dynamic_pointer_cast<TNProfitTableViewCell>(cell);
}

void EarningsFixture::signInAndPageThroughThreePages() {
  signIn();
  enqueue(page(1, 10));
  openDrawer();
  waitForAnswers(1);
  for (int p = 2; p <= 3; ++p) {
    // Page p holds entries p*10-9 to p*10, and its extra row is row p*10-10. For p = 2, entries
    // 11–20 are queued and row 10 is shown.
    enqueue(page(p * 10 - 9, 10));
    showRow(p * 10 - 10);
    waitForAnswers(static_cast<size_t>(p));
  }
}

void EarningsFixture::scrollToEnd() {
  auto& table = *profit_->_tableView;
  table.layoutSubviews();
  // Content shorter than the view gives a negative difference, which is clamped to 0. Layout runs
  // before so the content size is current, and after so the last rows are placed.
  const float end = std::max(0.0f, table.contentSize().height - table.bounds().height());
  table.setContentOffset({0, end});
  table.layoutSubviews();
}

std::vector<std::string> EarningsFixture::pageIds() const {
  std::vector<std::string> ids;
  // "?" marks a request without a pageid field.
  for (const auto& request : service_->requestsTo(kEndpoint)) ids.push_back(request.field("pageid").value_or("?"));
  return ids;
}

std::string EarningsFixture::page(int first, int count, const std::string& all, const std::string& unpaid) {
  std::vector<IncomeRow> rows;
  for (int i = first; i < first + count; ++i) {
    // The status alternates, "是" for even entries and "否" for odd ones. The day cycles through
    // 1–28, so entry 1 is dated 2014-06-02 20:00.
    rows.push_back({fmt::format("entry {}", i), fmt::format("2014-06-{:02} 20:00", 1 + i % 28), "0.50",
                    i % 2 == 0 ? "是" : "否"});
  }
  return answer(rows, fmt::format(R"("allmoney": "{}", "nopaymoney": "{}", "paidmoney": "9.5")", all, unpaid));
}

std::string EarningsFixture::answer(const std::vector<IncomeRow>& rows, const std::string& totals) {
  std::string items;
  for (const auto& r : rows) {
    if (!items.empty()) items += ",";
    items += fmt::format(R"({{"title": "{}", "time": "{}", "money": "{}", "status": "{}"}})", r.title, r.time, r.money,
                         r.status);
  }
  // Doubled braces are literal in fmt. The comma follows the totals only when totals are given, so
  // an empty totals string still gives valid JSON.
  return fmt::format(R"({{"status": 1, {}{}"income_data": [{}]}})", totals, totals.empty() ? "" : ", ", items);
}

void EarningsFixture::enqueue(const std::string& body, int delayMs) {
  auto a = localservice::ScriptedAnswer::json(body);
  // The delay holds back the answer, keeping the request in flight for that long.
  a.delayMs = delayMs;
  service_->enqueue(kEndpoint, a);
}

void EarningsFixture::enqueueFailure(const std::string& message) {
  service_->enqueue(kEndpoint, localservice::ScriptedAnswer::json(
                                   fmt::format(R"({{"status": 0, "errorMsg": "{}"}})", message)));
}
