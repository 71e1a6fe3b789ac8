// The earnings screen in the right drawer: appearances signed out and in, paging by the
// extra last row, totals, rows, failures, and one page request at a time.

#include <fmt/format.h>

#include "EarningsFixture.h"
#include "base/RunLoop.h"
#include "common/TNCommon.h"
#include "kit/Toast.h"
#include "model/ItemModel/UserAccount.h"
#include "ui/Screen.h"
#include "view/TNProfitTableViewCell.h"

namespace {

// at() throws for an index past the list; "?" stands for an entry without a title.
std::string titleAt(const TNProfitViewController& vc, size_t i) { return vc.profitArray().at(i)->title().value_or("?"); }

// A missing view counts as not shown.
bool shown(const std::shared_ptr<ui::View>& v) { return v && !v->isHidden(); }

}  // namespace

TEST_F(EarningsFixture, SignedOutShowsTheBackgroundAndAsksNothing) {
  openDrawer();
  idle();
  EXPECT_TRUE(shown(profit_->_bgTableView));
  EXPECT_FALSE(shown(profit_->_tableView));
  EXPECT_FALSE(shown(profit_->emptyShowImg));
  // Signed out, an appearance asks the service nothing and shows the background table instead of
  // the list.
  EXPECT_EQ(service().requestCount(kEndpoint), 0u);
  EXPECT_EQ(profit_->_tableView->tableHeaderView(), profit_->headerView);
  EXPECT_EQ(profit_->_tableView->tableFooterView(), profit_->loadMoreLabel);
}

TEST_F(EarningsFixture, EmptyFirstPageShowsTheEmptyPictureAndStillWritesTotals) {
  signIn("token-7");
  enqueue(page(1, 0, "7", "2.5"));
  openDrawer();
  waitForAnswers(1);

  auto request = service().lastRequestTo(kEndpoint);
  ASSERT_TRUE(request);
  // The first request carries the session token as sign, page 1 and a page size of 10.
  EXPECT_EQ(request->form, (localservice::FormFields{{"sign", "token-7"}, {"pageid", "1"}, {"pagesize", "10"}}));
  EXPECT_FALSE(shown(profit_->_tableView));
  EXPECT_FALSE(shown(profit_->_bgTableView));
  // An empty first page shows the empty picture, yet the totals are still written, "7" as "7.0".
  EXPECT_TRUE(shown(profit_->emptyShowImg));
  EXPECT_FALSE(shown(profit_->loadMoreLabel));
  EXPECT_FALSE(profit_->hasMore());
  EXPECT_EQ(rowCount(), 0);
  EXPECT_EQ(profit_->shouyiLabel->text(), "7.0");
  EXPECT_EQ(profit_->noShouyiLabel->text(), "2.5");
}

TEST_F(EarningsFixture, FullPagesBringAnExtraRowThatAsksForTheNextPage) {
  signIn();
  enqueue(page(1, 10));
  openDrawer();
  waitForAnswers(1);
  // Ten entries make a full page, so an eleventh row is added as the extra row. Having it in the
  // data does not ask for page 2 until the row is shown.
  EXPECT_EQ(rowCount(), 11);
  EXPECT_TRUE(profit_->hasMore());
  EXPECT_TRUE(shown(profit_->loadMoreLabel));
  EXPECT_EQ(service().requestCount(kEndpoint), 1u) << "the extra row was not on screen yet";

  enqueue(page(11, 3));
  scrollToEnd();  // the eleventh row is about to be shown
  // The request starts during scrollToEnd: requestStyle 1 and countPage 2 are set before the
  // answer comes.
  EXPECT_EQ(profit_->requestStyle(), 1);
  EXPECT_EQ(profit_->countPage(), 2);
  waitForAnswers(2);
  EXPECT_EQ(pageIds(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(service().lastRequestTo(kEndpoint)->field("pagesize"), "10");
  // Three entries make a short page: 10 + 3 = 13 rows with no extra row, and showing the last row
  // afterwards asks nothing.
  EXPECT_EQ(rowCount(), 13);
  EXPECT_FALSE(profit_->hasMore());
  EXPECT_FALSE(shown(profit_->loadMoreLabel));
  for (size_t i = 0; i < 13; ++i) EXPECT_EQ(titleAt(*profit_, i), fmt::format("entry {}", i + 1));

  scrollToEnd();
  showRow(12);
  idle();
  EXPECT_EQ(service().requestCount(kEndpoint), 2u) << "no page is expected after a short one";
}

TEST_F(EarningsFixture, EmptySecondPageEndsPagingWithTheFirstTenRows) {
  signIn();
  enqueue(page(1, 10));
  openDrawer();
  waitForAnswers(1);
  enqueue(page(11, 0));
  showRow(10);
  waitForAnswers(2);
  // An empty second page ends paging, while the ten rows and the table stay visible.
  EXPECT_EQ(rowCount(), 10);
  EXPECT_FALSE(profit_->hasMore());
  EXPECT_FALSE(shown(profit_->loadMoreLabel));
  EXPECT_TRUE(shown(profit_->_tableView));
  EXPECT_FALSE(shown(profit_->emptyShowImg));
}

TEST_F(EarningsFixture, TotalsAreWrittenWithOneDecimal) {
  struct Case {
    std::optional<std::string> text;
    const char* shown;
  };
  const Case cases[] = {
      {"12.5", "12.5"}, {"3", "3.0"},        {"0.05", "0.1"},   {" 7.04元", "7.0"}, {"+2", "2.0"},
      {".5", "0.5"},    {"-1.5", "-1.5"},    {"1e3", "1000.0"}, {"", "0.0"},        {"abc", "0.0"},
      {"nan", "0.0"},   {"inf", "0.0"},      {"1e60", "0.0"},   {"-", "0.0"},       {".", "0.0"},
      {"5e", "5.0"},    {std::nullopt, "0.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TNProfitViewController::totalText(c.text), c.shown) << "text: " << c.text.value_or("(missing)");
  }

  // Through the screen: numbers as texts, and a missing total.
  signIn();
  // nopaymoney is left out, so the unpaid label shows "0.0".
  enqueue(answer({{"a", "t", "1", "是"}}, R"("allmoney": "12.5", "paidmoney": "9.5")"));
  openDrawer();
  waitForAnswers(1);
  EXPECT_EQ(profit_->shouyiLabel->text(), "12.5");
  EXPECT_EQ(profit_->noShouyiLabel->text(), "0.0");
}

TEST_F(EarningsFixture, RowsShowTheEntryAndTheMarkOnlyForPaidOnes) {
  signIn();
  enqueue(R"({"status": 1, "allmoney": "12.5", "nopaymoney": "3", "income_data": [
      {"title": "阅读新闻奖励", "time": "2014-06-18 20:00", "money": "0.50", "status": "是"},
      {"title": "分享文章奖励", "time": "2014-06-18 09:47", "money": "1.50", "status": "否"},
      {"title": "b", "time": "t", "money": "m", "status": ""},
      {"title": "c", "time": "t", "money": "m", "status": " 是"},
      {"title": "d", "time": "t", "money": "m"}]})");
  openDrawer();
  waitForAnswers(1);
  ASSERT_EQ(rowCount(), 5);

  auto first = showRow(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->contextLabel->text(), "阅读新闻奖励");
  EXPECT_EQ(first->timeLabel->text(), "2014-06-18 20:00");
  EXPECT_EQ(first->amountLabel->text(), "0.50");
  // Only the exact text "是" shows the mark. "否", an empty status, " 是" with a leading space and a
  // missing status all show the clock instead.
  const bool markShown[] = {true, false, false, false, false};
  for (int r = 0; r < 5; ++r) {
    auto cell = showRow(r);
    ASSERT_TRUE(cell && cell->markImg && cell->clockImg);
    EXPECT_EQ(shown(cell->markImg), markShown[r]) << "row " << r;
    EXPECT_EQ(shown(cell->clockImg), !markShown[r]) << "row " << r;
  }
  EXPECT_EQ(first->backgroundColor(), TNCommon::colorWithHexValue(0x1B1C20, 1.0f));
}

TEST_F(EarningsFixture, ReappearingAfterPagingStartsAgainFromPageOne) {
  signInAndPageThroughThreePages();
  EXPECT_EQ(rowCount(), 31);
  EXPECT_EQ(profit_->countPage(), 3);

  closeDrawer();
  enqueue(page(100, 4, "20", "1"));
  openDrawer();
  // Reopening resets countPage to 1 and requestStyle to 0 before the answer arrives. The answer
  // then replaces the 31 rows with 4, and being a short page it hides the footer.
  EXPECT_EQ(profit_->countPage(), 1);
  EXPECT_EQ(profit_->requestStyle(), 0);
  waitForAnswers(4);
  EXPECT_EQ(pageIds(), (std::vector<std::string>{"1", "2", "3", "1"}));
  ASSERT_EQ(rowCount(), 4);
  EXPECT_EQ(titleAt(*profit_, 0), "entry 100");
  EXPECT_EQ(profit_->shouyiLabel->text(), "20.0");
  EXPECT_TRUE(shown(profit_->loadMoreLabel) == false);
}

TEST_F(EarningsFixture, FirstPageAfterReopeningShowsFromTheTopOfTheShorterList) {
  signInAndPageThroughThreePages();
  // The list has 30 entries plus the extra row, so scrolling to the end shows row 30 and asks for
  // page 4.
  scrollToEnd();   // shows the extra row, which asks for page 4
  waitForAnswers(4);
  auto table = profit_->_tableView;
  ASSERT_GT(table->contentOffset().y, 1000);

  closeDrawer();
  enqueue(page(100, 10));
  openDrawer();
  waitForAnswers(5);
  idle();
  // After reopening, the shorter list is scrolled back to its top, so row 0 is the first visible
  // cell and the old offset shows no extra row.
  EXPECT_EQ(table->contentOffset().y, table->minContentOffset().y);
  auto cells = table->visibleCells();
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(table->indexPathForCell(cells.front().get())->row, 0);
  EXPECT_EQ(pageIds(), (std::vector<std::string>{"1", "2", "3", "4", "1"}));   // no page 2 asked by itself
}

TEST_F(EarningsFixture, FailedPageKeepsEntriesAndTotalsAndEndsPaging) {
  signIn();
  enqueue(page(1, 10, "12.5", "3"));
  openDrawer();
  waitForAnswers(1);
  enqueueFailure("服务器忙");
  showRow(10);
  waitForAnswers(2);

  EXPECT_FALSE(profit_->hasMore());
  EXPECT_FALSE(shown(profit_->loadMoreLabel));
  // The error message is shown as a toast. The ten entries and the earlier totals stay and paging
  // ends, so showing row 10 again asks nothing.
  EXPECT_EQ(kit::Toast::visibleTexts(), (std::vector<std::string>{"服务器忙"}));
  EXPECT_EQ(profit_->profitArray().size(), 10u);
  EXPECT_EQ(profit_->numberOfRowsInSection(*profit_->_tableView, 0), 10);
  EXPECT_EQ(profit_->shouyiLabel->text(), "12.5");
  EXPECT_EQ(profit_->noShouyiLabel->text(), "3.0");
  EXPECT_TRUE(shown(profit_->_tableView));
  showRow(10);
  idle();
  EXPECT_EQ(service().requestCount(kEndpoint), 2u) << "no retry after a failure";
}

// Showing the extra row again before the answer came must not ask for the same page twice
// (which appended its entries twice).
TEST_F(EarningsFixture, ExtraRowShownTwiceBeforeTheAnswerAsksOnce) {
  // The 100 ms delay keeps the page 2 request in flight while the extra row is shown again, the
  // table scrolls away and back, and getMoreList is called directly. countPage stays 2 and only
  // one page 2 request is made.
  signIn();
  enqueue(page(1, 10));
  openDrawer();
  waitForAnswers(1);

  enqueue(page(11, 10), 100);
  showRow(10);
  scrollToEnd();
  profit_->_tableView->setContentOffset({0, 0});
  profit_->_tableView->layoutSubviews();
  scrollToEnd();
  showRow(10);
  profit_->getMoreList();
  EXPECT_TRUE(profit_->isRequestInFlight());
  EXPECT_EQ(profit_->countPage(), 2);
  waitForAnswers(2);

  EXPECT_EQ(pageIds(), (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(rowCount(), 21);
  for (size_t i = 0; i < 20; ++i) EXPECT_EQ(titleAt(*profit_, i), fmt::format("entry {}", i + 1));

  // With the answer in, the extra row asks for the following page again.
  enqueue(page(21, 2));
  // Row 20 is the new extra row. Entries 21–22 come as a short page, giving 22 rows.
  showRow(20);
  waitForAnswers(3);
  EXPECT_EQ(pageIds(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(rowCount(), 22);
}

// A page asked for in an earlier appearance must not land in the list of a later one,
// whichever answer arrives first. The delays order the answers; each request reaches the
// service before the next is made, so the scripted answers go to the intended requests.
TEST_F(EarningsFixture, PageOfAnEarlierAppearanceIsDropped) {
  struct Case {
    int stalePageDelayMs, freshPageDelayMs;
  };
  // In the first case the stale page 2 answer arrives after the fresh page 1, in the second before
  // it. clearRequests empties the log so pageIds starts over in each case.
  for (const Case c : {Case{600, 0}, Case{200, 600}}) {
    SCOPED_TRACE(fmt::format("stale page delayed {} ms, fresh page {} ms", c.stalePageDelayMs, c.freshPageDelayMs));
    service().clearRequests();
    signIn();
    enqueue(page(1, 10));
    openDrawer();
    waitForAnswers(1);

    enqueue(page(11, 10), c.stalePageDelayMs);
    showRow(10);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return service().requestCount(kEndpoint) >= 2; }, 20));
    ASSERT_TRUE(profit_->isRequestInFlight()) << "the page 2 answer came back before the new appearance";
    // Not settling keeps page 2 in flight across the new appearance.
    closeDrawer(false);
    enqueue(page(50, 4, "8", "1"), c.freshPageDelayMs);
    openDrawer(false);
    showRow(10);  // the earlier list's extra row: the fresh page is awaited, nothing is asked
    waitForAnswers(3);
    idle();

    // Only entries 50–53 of the fresh page remain and hasMore is false, in both answer orders.
    EXPECT_EQ(pageIds(), (std::vector<std::string>{"1", "2", "1"}));
    ASSERT_EQ(rowCount(), 4);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(titleAt(*profit_, i), fmt::format("entry {}", 50 + i));
    EXPECT_FALSE(profit_->hasMore());
    EXPECT_EQ(profit_->shouyiLabel->text(), "8.0");
    closeDrawer();
  }
}

TEST_F(EarningsFixture, AnswerArrivingAfterSigningOutLeavesTheBackground) {
  signIn();
  enqueue(page(1, 10));
  openDrawer(false);
  // The signed-in appearance's request is still in flight at logout. The signed-out reappearance
  // asks nothing, and the late answer must not fill its list.
  ASSERT_TRUE(profit_->isRequestInFlight());
  closeDrawer(false);
  UserAccount::instance()->logout();
  openDrawer(false);
  idle();
  EXPECT_EQ(service().requestCount(kEndpoint), 1u);
  EXPECT_TRUE(shown(profit_->_bgTableView));
  EXPECT_FALSE(shown(profit_->_tableView));
  EXPECT_TRUE(profit_->profitArray().empty());
}

TEST_F(EarningsFixture, LayoutOnTallAndShortScreens) {
  for (bool tall : {true, false}) {
    SCOPED_TRACE(tall ? "tall" : "short");
    ui::Screen::main().setTall(tall);
    signIn();
    enqueue(page(1, 10));
    openDrawer();
    // The target equals the count already logged, so the wait ends once no request is in flight.
    // The tall and short runs share one service log.
    waitForAnswers(service().requestCount(kEndpoint) + 0);
    idle();
    const auto& table = *profit_->_tableView;
    // The table starts 20 points down; on the tall screen its height, 548, is the window's 568
    // minus those 20.
    EXPECT_EQ(table.frame(), gfx::Rect(0, 20, 320, tall ? 548 : 460));
    EXPECT_EQ(table.separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table.backgroundColor(), gfx::Color::black());
    EXPECT_EQ(profit_->headerView->backgroundColor(), TNCommon::colorWithHexValue(0x323337, 1.0f));
    EXPECT_EQ(profit_->shouyiLabel->textColor(), TNCommon::colorWithHexValue(0x12E405, 1.0f));
    EXPECT_EQ(profit_->noShouyiLabel->textColor(), TNCommon::colorWithHexValue(0xCF0616, 1.0f));
    const auto& footer = *profit_->loadMoreLabel;
    EXPECT_EQ(footer.frame().height(), 44);  // the table places its footer across its width
    EXPECT_EQ(footer.text(), "加载更多...");
    EXPECT_EQ(footer.textColor(), gfx::Color::white());
    EXPECT_EQ(profit_->heightForRowAtIndexPath(*profit_->_tableView, {0, 3}), 75);
    closeDrawer();
  }
}

TEST_F(EarningsFixture, EachAppearanceMakesANewFooterLabelAndTapsOnlyDeselect) {
  signIn();
  enqueue(page(1, 10));
  openDrawer();
  waitForAnswers(1);
  auto first = profit_->loadMoreLabel;
  closeDrawer();
  enqueue(page(1, 3));
  openDrawer(false);
  // Each appearance makes a new footer label, which starts shown until the short answer hides it.
  EXPECT_NE(profit_->loadMoreLabel, first);
  EXPECT_TRUE(shown(profit_->loadMoreLabel)) << "a new footer starts visible";
  waitForAnswers(2);
  EXPECT_FALSE(shown(profit_->loadMoreLabel));

  auto& table = *profit_->_tableView;
  table.selectRowAtIndexPath({0, 1}, false);
  // Selecting a row only deselects it again, so after idle nothing is selected.
  profit_->didSelectRowAtIndexPath(table, {0, 1});
  idle();
  EXPECT_FALSE(table.indexPathForSelectedRow());
}
