#pragma once
// A vertical list of rows in sections (one section unless the data source says otherwise),
// built on ScrollView. Only the rows inside the visible area have cells; cells that scroll
// out go to a reuse queue per identifier and come back from dequeueReusableCell. Row heights
// come from the delegate (or rowHeight) and are kept per row: the table asks for them again
// only on reloadData or when its width changes, never on a header or footer change, a resize
// that keeps the width, or scrolling. With an estimatedRowHeight the table asks only for the
// heights of rows it shows (and of the rows above them), in order, as they come into view:
// rows below stand at the estimate until then. A table header view sits above the first section,
// a footer view below the last; each section may have a header view. A tap on a row selects
// it (highlight, then didSelectRowAtIndexPath); deselectRow clears it.
// Tables bounce vertically even when their content is shorter than the table.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

namespace ui {

class TableView;

struct IndexPath {
  int section = 0;
  int row = 0;
  bool operator==(const IndexPath&) const = default;
  auto operator<=>(const IndexPath&) const = default;
};

class TableViewDataSource {
public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView&) { return 1; }
  virtual int numberOfRowsInSection(TableView&, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
  // Negative: use the table's rowHeight.
  virtual float heightForRowAtIndexPath(TableView&, IndexPath) { return -1; }
  virtual float heightForHeaderInSection(TableView&, int section) { return -1; }
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int section) { return nullptr; }
  virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
};

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1 };

class TableView : public ScrollView {
public:
  explicit TableView(gfx::Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
  ~TableView() override;
  std::string className() const override { return "TableView"; }

  TableViewStyle style() const { return style_; }
  void setDataSource(std::weak_ptr<TableViewDataSource> ds);
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  // The delegate is also the scroll view's delegate.
  void setDelegate(std::weak_ptr<TableViewDelegate> d);
  std::shared_ptr<TableViewDelegate> tableDelegate() const { return delegate_.lock(); }

  float rowHeight() const { return rowHeight_; }
  void setRowHeight(float h);
  // 0 (the default): every row's height is asked for on reload.
  float estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(float h);
  float sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(float h) { sectionHeaderHeight_ = h; }
  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle s);
  gfx::Color separatorColor() const { return separatorColor_; }
  void setSeparatorColor(gfx::Color c);
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);

  const std::shared_ptr<View>& tableHeaderView() const { return headerView_; }
  void setTableHeaderView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& tableFooterView() const { return footerView_; }
  void setTableFooterView(std::shared_ptr<View> view);

  // Re-asks the data source for everything; visible cells are rebuilt (old ones reused).
  void reloadData();
  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRowsInSection(int section) const;
  gfx::Rect rectForRowAtIndexPath(IndexPath ip) const;   // content coordinates
  gfx::Rect rectForHeaderInSection(int section) const;
  std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point contentPoint) const;
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath ip) const;   // visible only
  std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;   // top to bottom
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  void scrollToRowAtIndexPath(IndexPath ip, bool animated);   // to the top when possible

  // Reuse: a queued cell of this identifier, else a new one from the registered class or
  // interface file, else nullptr.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
  void registerClass(std::function<std::shared_ptr<TableViewCell>()> factory, const std::string& identifier);
  // The interface file `fileName` (see InterfaceLoader) whose root is the cell.
  void registerInterface(const std::string& fileName, const std::string& identifier);

  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  void selectRowAtIndexPath(IndexPath ip, bool animated);
  void deselectRowAtIndexPath(IndexPath ip, bool animated);
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool on) { allowsSelection_ = on; }

  void layoutSubviews() override;
  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;

  // How many cells the table has built in total (tests and benchmarks watch reuse).
  int cellsCreatedByTable() const { return created_; }

protected:
  void didChangeContentOffset() override;
  void didMoveToWindow() override;
  void draw(gfx::Canvas& canvas) override;

private:
  struct Section {
    float headerTop = 0, headerHeight = 0;
    std::vector<float> rowTops, rowHeights;
  };
  void loadSections();
  void forgetRowHeights();
  bool measureRows(float bottom, std::optional<IndexPath> through = std::nullopt);
  void positionRows();
  void placeRows();
  void layoutCells();
  void layoutSectionHeaders(const gfx::Rect& visible);
  void enqueue(const std::shared_ptr<TableViewCell>& cell);
  void placeHeaderFooter();
  float contentHeight() const;
  std::optional<IndexPath> rowAtWindowPoint(gfx::Point window) const;
  gfx::Point offset() const;

  TableViewStyle style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> delegate_;
  float rowHeight_ = 44;
  float estimatedRowHeight_ = 0;
  float sectionHeaderHeight_ = 0;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  gfx::Color separatorColor_ = gfx::Color::fromHex(0xC8C7CC);
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> headerView_, footerView_;
  std::vector<Section> sections_;
  bool loaded_ = false;
  IndexPath unmeasured_;          // the first row whose height was not asked for since the last reload
  float measuredWidth_ = 0;       // the width the row heights were asked for at
  bool inLayout_ = false;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::map<int, std::shared_ptr<View>> sectionHeaders_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reuse_;
  std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> classes_;
  std::map<std::string, std::string> interfaces_;
  std::optional<IndexPath> selected_;
  std::optional<IndexPath> pressed_;
  bool allowsSelection_ = true;
  int created_ = 0;
};

}  // namespace ui
