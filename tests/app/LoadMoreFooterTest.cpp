/*
 * Tests the pull-up "load more" footer of TNBaseTableViewController, using CountingList to count
 * how often a load is triggered. SetUp installs a manual clock so that run-loop time moves only
 * when a test runs the loop. It then shows the list in a tall-screen window and runs until idle
 * before taking the table and footer. releaseAt sets an offset and reports the end of a drag to
 * the footer, which triggers a load only when the offset is strictly beyond C() - F(). After a
 * load, the footer's done step runs on the next run-loop pass.
 */
#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "common/TNBaseTableViewController.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

class CountingList : public TNBaseTableViewController {
public:
  int loads = 0;
  // The count is taken before calling the base, so the base still starts the footer's loading
  // state.
  void reloadMoreTableViewDataSource() override {
    ++loads;
    TNBaseTableViewController::reloadMoreTableViewDataSource();
  }
};

class LoadMoreFooter : public ::testing::Test {
protected:
  void SetUp() override {
    base::RunLoop::main().setClock(std::make_shared<base::ManualClock>());
    ui::Screen::main().setTall(true);
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    list = std::make_shared<CountingList>();
    window->setRootViewController(list);
    window->makeKeyAndVisible();
    // Running until idle lets the table lay out its rows and footer before the pointers are read.
    base::RunLoop::main().runUntilIdle();
    table = list->tableView();
    footer = list->loadMoreFooterView();
  }
  void TearDown() override {
    window->setRootViewController(nullptr);
    ui::Application::shared().resetForTesting();
    base::RunLoop::main().runUntilIdle();
  }
  // C() - F() is the offset at which the bottom of the content meets the bottom of the table's
  // frame.
  float C() const { return table->contentSize().height; }
  float F() const { return table->frame().height(); }
  void releaseAt(float y) {
    table->setContentOffset({0, y});
    // Hands the table to the footer directly, as the end of a drag would.
    footer->loadMoreScrollViewDidEndDragging(*table);
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<CountingList> list;
  std::shared_ptr<ui::TableView> table;
  std::shared_ptr<WBLoadMoreTableFootView> footer;
};

}  // namespace

TEST_F(LoadMoreFooter, DefaultListShowsTwentyNumberedRowsOfFortyPoints) {
  ASSERT_TRUE(table && footer);
  EXPECT_EQ(table->numberOfRowsInSection(0), 20);
  // 20 rows of 40 points make 800, so row 19 starts at y = 760.
  EXPECT_EQ(C(), 800);
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 19}), gfx::Rect(0, 760, 320, 40));
  auto cells = table->visibleCells();
  ASSERT_FALSE(cells.empty());
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->textLabel().text(), std::to_string(i));
  EXPECT_EQ(list->refreshHeaderView() != nullptr, true);   // the base keeps its pull-to-refresh header
  EXPECT_TRUE(footer->isHidden());
  EXPECT_EQ(footer->state(), WBLoadMoreTableFootView::Normal);
  EXPECT_EQ(footer->statusLabel()->text(), "加载更多...");
}

TEST_F(LoadMoreFooter, ReleasingExactlyAtTheEndOrAtTheTopTriggersNothing) {
  for (float y : {C() - F(), 0.0f, -30.0f}) {
    releaseAt(y);
    EXPECT_EQ(list->loads, 0) << "y = " << y;
    EXPECT_EQ(footer->state(), WBLoadMoreTableFootView::Normal);
    EXPECT_EQ(table->contentInset().bottom, 0);
  }
  releaseAt(C() - F() + 1);
  EXPECT_EQ(list->loads, 1);
}

TEST_F(LoadMoreFooter, ATriggerLoadsOnceAndTheDoneStepRunsOnTheNextPass) {
  releaseAt(C() - F() + 20);
  ASSERT_EQ(list->loads, 1);
  EXPECT_TRUE(list->moreloading());
  EXPECT_EQ(footer->state(), WBLoadMoreTableFootView::Loading);
  EXPECT_EQ(footer->statusLabel()->text(), "正在加载");
  EXPECT_TRUE(footer->activityView()->isAnimating());
  // The 60-point bottom inset keeps the footer in view while it loads.
  EXPECT_EQ(table->contentInset().bottom, 60);

  releaseAt(C() - F() + 40);   // same pass: the flag holds it back
  EXPECT_EQ(list->loads, 1);

  // One pass runs the queued done step: the flag clears, the footer hides and the inset returns to
  // 0.
  base::RunLoop::main().runOnce();
  EXPECT_FALSE(list->moreloading());
  EXPECT_EQ(footer->state(), WBLoadMoreTableFootView::Normal);
  EXPECT_TRUE(footer->isHidden());
  EXPECT_EQ(table->contentInset().bottom, 0);

  releaseAt(C() - F() + 40);   // done step ran: the next release loads again
  EXPECT_EQ(list->loads, 2);
}

TEST_F(LoadMoreFooter, DraggingPastTheEndShowsTheFooterBelowTheContentAndReleaseLoads) {
  table->setContentInset({0, 0, 60, 0});   // a leftover from an earlier load
  window->touchDown({160, 540});
  // The touch moves up from 540 to 140 in 20-point steps, 1/60 s apart, which leaves the offset
  // between C() - F() and C().
  for (float y = 520; y >= 140; y -= 20) {
    base::RunLoop::main().runFor(1.0 / 60);
    window->touchMoved({160, y});
  }
  ASSERT_TRUE(table->isDragging());
  const float y = table->contentOffset().y;
  ASSERT_GT(y, C() - F());
  ASSERT_LT(y, C());
  EXPECT_FALSE(footer->isHidden());
  // While dragging past the end, the footer sits directly below the content, at y = C().
  EXPECT_EQ(footer->frame().y(), C());
  EXPECT_EQ(table->contentInset().bottom, 0);
  window->touchUp({160, 140});
  EXPECT_EQ(list->loads, 1);
  base::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(list->moreloading());
}
