#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "UiTestSupport.h"
#include "ui/TableView.h"

using namespace ui;
using uitest::expectRect;

namespace {

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
  int rows = 100;
  std::vector<IndexPath> selected;
  int heightsAsked = 0, cellsAsked = 0;
  int numberOfRowsInSection(TableView&, int) override { return rows; }
  float heightForRowAtIndexPath(TableView&, IndexPath ip) override {
    ++heightsAsked;
    return ip.row % 2 ? 100 : 50;
  }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath ip) override {
    ++cellsAsked;
    auto cell = table.dequeueReusableCell("Row");
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Row");
    cell->textLabel().setText(std::to_string(ip.row));
    return cell;
  }
  void didSelectRowAtIndexPath(TableView& table, IndexPath ip) override {
    selected.push_back(ip);
    table.deselectRowAtIndexPath(ip, true);
  }
};

class TableViewTest : public uitest::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    window = makeWindow();
    table = std::make_shared<TableView>(gfx::Rect(0, 0, 320, 568));
    rows = std::make_shared<Rows>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
  }
  std::shared_ptr<Window> window;
  std::shared_ptr<TableView> table;
  std::shared_ptr<Rows> rows;
};

// What the table asked the delegate and data source for since the last call.
struct Asked {
  int heights = 0, cells = 0;
  bool operator==(const Asked&) const = default;
};
Asked takeAsked(Rows& rows) {
  Asked asked{rows.heightsAsked, rows.cellsAsked};
  rows.heightsAsked = rows.cellsAsked = 0;
  return asked;
}
void PrintTo(const Asked& a, std::ostream* os) { *os << a.heights << " heights, " << a.cells << " cells"; }

TEST_F(TableViewTest, RowHeightsComeFromTheDelegate) {
  expectRect(table->rectForRowAtIndexPath({0, 0}), 0, 0, 320, 50);
  expectRect(table->rectForRowAtIndexPath({0, 3}), 0, 200, 320, 100);
  EXPECT_EQ(table->contentSize().height, 75 * 100);
  auto header = std::make_shared<View>(gfx::Rect(0, 0, 100, 155));
  table->setTableHeaderView(header);
  expectRect(header->frame(), 0, 0, 320, 155);   // header spans the table
  expectRect(table->rectForRowAtIndexPath({0, 0}), 0, 155, 320, 50);
  EXPECT_EQ(table->contentSize().height, 155 + 75 * 100);
}

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndScrolledOutCellsAreReused) {
  // 568 points show rows 0..7 (0-50, 50-150, ... 450-550, 550-600).
  auto visible = table->indexPathsForVisibleRows();
  ASSERT_EQ(visible.size(), 8u);
  EXPECT_EQ(visible.front().row, 0);
  EXPECT_EQ(visible.back().row, 7);
  EXPECT_EQ(table->cellsCreatedByTable(), 8);
  std::set<TableViewCell*> first;
  for (auto& c : table->visibleCells()) first.insert(c.get());

  table->setContentOffset({0, 3000});
  visible = table->indexPathsForVisibleRows();
  EXPECT_EQ(visible.front().row, 40);   // row 40 starts at 3000
  for (auto& ip : visible) {
    auto cell = table->cellForRowAtIndexPath(ip);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel().text(), std::to_string(ip.row));
    expectRect(cell->frame(), 0, table->rectForRowAtIndexPath(ip).y(), 320, ip.row % 2 ? 100 : 50);
  }
  // Every cell on screen now was one of the first ones: nothing new was built.
  EXPECT_EQ(table->cellsCreatedByTable(), 8);
  for (auto& c : table->visibleCells()) EXPECT_TRUE(first.count(c.get()));
  size_t childCells = 0;
  for (auto& v : table->subviews()) childCells += dynamic_cast<TableViewCell*>(v.get()) != nullptr;
  EXPECT_EQ(childCells, visible.size());
}

TEST_F(TableViewTest, ReloadAsksAgainAndDropsRowsThatAreGone) {
  rows->rows = 3;
  table->reloadData();
  EXPECT_EQ(table->visibleCells().size(), 3u);
  EXPECT_EQ(table->contentSize().height, 200);
  rows->rows = 0;
  table->reloadData();
  EXPECT_TRUE(table->visibleCells().empty());
  EXPECT_EQ(table->contentSize().height, 0);
}

// Without an estimate every height is asked for on reload and kept: a header, a resize that
// keeps the width and scrolling ask for none; a new width asks for all again.
TEST_F(TableViewTest, RowHeightsAreAskedOncePerReloadAndKept) {
  EXPECT_EQ(takeAsked(*rows), (Asked{100, 8}));
  table->setTableHeaderView(std::make_shared<View>(gfx::Rect(0, 0, 320, 155)));
  table->setFrame({0, 20, 320, 500});
  EXPECT_EQ(takeAsked(*rows), (Asked{0, 0}));
  expectRect(table->rectForRowAtIndexPath({0, 3}), 0, 355, 320, 100);
  table->setContentOffset({0, 505});   // rows 5..11 (505..1055) come into view, 0..4 leave it
  EXPECT_EQ(takeAsked(*rows), (Asked{0, 7}));
  EXPECT_EQ(table->cellsCreatedByTable(), 8);
  table->reloadData();
  EXPECT_EQ(takeAsked(*rows), (Asked{100, 7}));
  table->setFrame({0, 20, 300, 500});
  EXPECT_EQ(takeAsked(*rows).heights, 100);
  EXPECT_EQ(table->cellsCreatedByTable(), 8);
}

// With an estimate the table asks only for the rows it shows and those above them, once per
// reload; rows below stand at the estimate until they come into view.
TEST_F(TableViewTest, WithAnEstimateOnlyRowsComingIntoViewAreMeasured) {
  takeAsked(*rows);
  table->setEstimatedRowHeight(60);
  EXPECT_EQ(takeAsked(*rows), (Asked{8, 8}));   // rows 0..7 fill 0..600
  EXPECT_EQ(table->contentSize().height, 600 + 92 * 60);
  table->setContentOffset({0, 568});   // rows 8..15 (600..1200) come into view; 7 stays
  EXPECT_EQ(takeAsked(*rows), (Asked{8, 8}));
  EXPECT_EQ(table->cellsCreatedByTable(), 9);
  expectRect(table->rectForRowAtIndexPath({0, 15}), 0, 1100, 320, 100);
  expectRect(table->rectForRowAtIndexPath({0, 20}), 0, 1200 + 4 * 60, 320, 60);
  table->setContentOffset({0, 0});
  table->setTableHeaderView(std::make_shared<View>(gfx::Rect(0, 0, 320, 155)));
  EXPECT_EQ(takeAsked(*rows), (Asked{0, 7}));   // rows 0..6 again, from the queue
  table->setContentOffset({0, 568});
  takeAsked(*rows);
  table->reloadData();
  EXPECT_EQ(takeAsked(*rows), (Asked{14, 9}));   // 0..13 reach 155+1050 < 1136; 14 starts past it
  EXPECT_EQ(table->cellsCreatedByTable(), 9);

  // A row scrolled to lies where its measured predecessors put it; the last rows end the content exactly.
  table->scrollToRowAtIndexPath({0, 40}, false);
  EXPECT_EQ(table->contentOffset().y, 155 + 3000);
  table->scrollToRowAtIndexPath({0, 99}, false);
  EXPECT_EQ(table->contentSize().height, 155 + 75 * 100);
  EXPECT_EQ(table->contentOffset().y, 155 + 7500 - 568);
  EXPECT_EQ(takeAsked(*rows).heights, 100 - 14);
}

TEST_F(TableViewTest, TapSelectsTheRowUnderTheFinger) {
  window->touchDown({100, 120});   // row 1 (50..150)
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isHighlighted());
  window->touchUp({100, 120});
  ASSERT_EQ(rows->selected.size(), 1u);
  EXPECT_EQ(rows->selected[0], (IndexPath{0, 1}));
  EXPECT_FALSE(table->indexPathForSelectedRow().has_value());   // the delegate deselected it
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isHighlighted());
  // A drag is a scroll, not a selection.
  window->touchDown({100, 300});
  window->touchMoved({100, 250});
  window->touchUp({100, 250});
  EXPECT_EQ(rows->selected.size(), 1u);
  idle();
}

}  // namespace
