#include <gtest/gtest.h>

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
  int numberOfRowsInSection(TableView&, int) override { return rows; }
  float heightForRowAtIndexPath(TableView&, IndexPath ip) override { return ip.row % 2 ? 100 : 50; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath ip) override {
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
