/*
 * Builds the list screen's table after the root view loads. It then hangs a pull-to-refresh header
 * just above the content and a load-more footer after it, both as subviews of the table. Scroll
 * callbacks from the table are forwarded to both so each can follow the drag. Their trigger
 * callbacks set _moreloading, schedule the matching done step on the main run loop and clear the
 * flag there. Derived screens override the reload hooks to do real loading; the defaults only log
 * and set the flag.
 */
#include "common/TNBaseTableViewController.h"

#include <fmt/format.h>

#include "base/Log.h"
#include "base/RunLoop.h"

TNBaseTableViewController::TNBaseTableViewController() = default;

// The style is kept as a plain int and cast to ui::TableViewStyle only in viewDidLoad, so it must
// be set before the view loads to take effect.
TNBaseTableViewController::TNBaseTableViewController(int style) : _styple(style) {}

void TNBaseTableViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  // Starts 320 points wide and as tall as the view at load time; the FlexibleWidth mask below then
  // lets it follow the view's width.
  auto table = std::make_shared<ui::TableView>(gfx::Rect{0, 0, 320, view()->frame().height()},
                                               static_cast<ui::TableViewStyle>(_styple));
  table->setDelegate(weakAs<ui::TableViewDelegate>());
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->setBackgroundColor(gfx::Color::black());
  table->setDataSource(weakAs<ui::TableViewDataSource>());
  table->setBackgroundView(nullptr);
  table->setShowsVerticalScrollIndicator(false);
  table->setAutoresizesSubviews(false);
  // The view is made at the application frame's height and then laid out below the bar;
  // the table follows so that the end of the list is not left below the screen's edge.
  table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  table->setOwner(className());
  view()->addSubview(table);
  _tableView = table;
  // Header and footer are added only after _tableView is set, since both read its size.
  addRefreshTableHeaderView();
  addGetMoreFootView();
}

void TNBaseTableViewController::addRefreshTableHeaderView() {
  // Returns at once if a header exists, so repeated calls add only one.
  if (refreshHeaderView_) return;
  const float h = _tableView->bounds().height();
  // Placed at y = -h, one table height above the first row, e.g. a 460-point table puts the header
  // from -460 to 0, seen only when the content is pulled down past its top.
  auto header = std::make_shared<kit::PullToRefreshHeader>(gfx::Rect{0, -h, view()->frame().width(), h});
  header->setDelegate(weakAs<kit::PullToRefreshHeaderDelegate>());
  _tableView->addSubview(header);
  refreshHeaderView_ = header;
  header->refreshLastUpdatedDate();
}

void TNBaseTableViewController::addGetMoreFootView() {
  if (_loadMoreFooterView) return;
  // Its y is the table's content height at the moment it is added, which puts it right after the
  // rows present then.
  auto footer = std::make_shared<WBLoadMoreTableFootView>(gfx::Rect{
      0, _tableView->contentSize().height, _tableView->frame().width(), _tableView->bounds().height()});
  footer->setDelegate(weakAs<WBLoadMoreTableFooterDelegate>());
  _tableView->addSubview(footer);
  _loadMoreFooterView = footer;
}

void TNBaseTableViewController::reloadTableViewDataSource() {
  base::log("开始加载");
  // The flag both the header and the footer read to decide whether a load is already running.
  _moreloading = true;
}

void TNBaseTableViewController::doneLoadingTableViewData() {
  base::log("上拉刷新加载结束");
  _moreloading = false;
  // Tells the header the load has ended so it can leave its loading state; skipped when the header
  // or the table is missing.
  if (refreshHeaderView_ && _tableView) refreshHeaderView_->dataSourceDidFinishedLoading(*_tableView);
}

void TNBaseTableViewController::reloadMoreTableViewDataSource() {
  base::log("开始加载加载更多");
  _moreloading = true;
}

void TNBaseTableViewController::doneLoadingMoreTableViewData() {
  _moreloading = false;
  if (_loadMoreFooterView && _tableView) _loadMoreFooterView->loadMoreScrollViewDataSourceDidFinishedLoading(*_tableView);
  base::log("加载更多加载结束");
}

int TNBaseTableViewController::numberOfRowsInSection(ui::TableView&, int) { return 20; }

float TNBaseTableViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) { return 40.0f; }

std::shared_ptr<ui::TableViewCell> TNBaseTableViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                    ui::IndexPath indexPath) {
  // One identifier for every default row; a reused cell has only its text and selection style set
  // again.
  static const std::string kIdentifier = "CellIndentifier";
  std::shared_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCell(kIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kIdentifier);
  cell->textLabel().setText(fmt::format("{}", indexPath.row));
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
  return cell;
}

void TNBaseTableViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Deselected with animation at once, so the row shows the gray highlight only briefly.
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void TNBaseTableViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // Each scroll event goes to both views; each decides from the offset whether it concerns it.
  if (refreshHeaderView_) refreshHeaderView_->scrollViewDidScroll(scrollView);
  if (_loadMoreFooterView) _loadMoreFooterView->loadMoreScrollViewDidScroll(scrollView);
}

void TNBaseTableViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  if (refreshHeaderView_) refreshHeaderView_->scrollViewDidEndDragging(scrollView);
  if (_loadMoreFooterView) _loadMoreFooterView->loadMoreScrollViewDidEndDragging(scrollView);
}

void TNBaseTableViewController::loadMoreTableFooterDidTriggerRefresh(WBLoadMoreTableFootView&) {
  reloadMoreTableViewDataSource();
  std::weak_ptr<TNBaseTableViewController> weak = weakAs<TNBaseTableViewController>();
  // A delay of 0 runs the done step on a later turn of the main run loop, not inside the footer's
  // callback; the weak pointer lets a screen that is gone skip it.
  base::RunLoop::main().performAfterDelay(0.0, [weak] {
    if (auto self = weak.lock()) self->doneLoadingMoreTableViewData();
  });
}

bool TNBaseTableViewController::loadMoreTableFooterDataSourceIsLoading(WBLoadMoreTableFootView&) { return _moreloading; }

void TNBaseTableViewController::refreshHeaderDidTriggerRefresh(kit::PullToRefreshHeader&) {
  reloadTableViewDataSource();
  std::weak_ptr<TNBaseTableViewController> weak = weakAs<TNBaseTableViewController>();
  // Keeps the header in its loading state for kRefreshDoneDelay (2 s) before the done step; if the
  // controller is gone by then, nothing runs.
  base::RunLoop::main().performAfterDelay(kRefreshDoneDelay, [weak] {
    if (auto self = weak.lock()) self->doneLoadingTableViewData();
  });
}

bool TNBaseTableViewController::refreshHeaderDataSourceIsLoading(kit::PullToRefreshHeader&) { return _moreloading; }

std::optional<std::chrono::system_clock::time_point> TNBaseTableViewController::refreshHeaderDataSourceLastUpdated(
    kit::PullToRefreshHeader&) {
  // Answers the current time at each call, so the stamp shows the moment the header asks.
  return std::chrono::system_clock::now();
}
