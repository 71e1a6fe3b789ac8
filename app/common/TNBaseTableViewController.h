#pragma once
// Base of the list screens: one full-width table with a pull-to-refresh header above the
// first row and a load-more footer below the last, and the one `_moreloading` flag that both
// consult before they start a load. Derived screens supply the rows and the actual loading;
// the base supplies the table, the forwarding of the scroll gestures and the done steps.

#include <memory>

#include "common/WBLoadMoreTableFootView.h"
#include "kit/PullToRefreshHeader.h"
#include "root/TNRootViewController.h"
#include "ui/TableView.h"

class TNBaseTableViewController : public TNRootViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public WBLoadMoreTableFooterDelegate,
                                  public kit::PullToRefreshHeaderDelegate {
public:
  static constexpr double kRefreshDoneDelay = 2.0;

  TNBaseTableViewController();
  // Plain construction, then the table style (0 plain, 1 grouped).
  explicit TNBaseTableViewController(int style);

  int styple() const { return _styple; }
  void setStyple(int style) { _styple = style; }
  const std::shared_ptr<ui::TableView>& tableView() const { return _tableView; }
  void setTableView(std::shared_ptr<ui::TableView> table) { _tableView = std::move(table); }
  const std::shared_ptr<kit::PullToRefreshHeader>& refreshHeaderView() const { return refreshHeaderView_; }
  void setRefreshHeaderView(std::shared_ptr<kit::PullToRefreshHeader> header) { refreshHeaderView_ = std::move(header); }
  const std::shared_ptr<WBLoadMoreTableFootView>& loadMoreFooterView() const { return _loadMoreFooterView; }
  void setLoadMoreFooterView(std::shared_ptr<WBLoadMoreTableFootView> footer) { _loadMoreFooterView = std::move(footer); }
  bool moreloading() const { return _moreloading; }
  int getCountPage() const { return countPage; }

  virtual void addRefreshTableHeaderView();
  void addGetMoreFootView();

  // Load hooks and their done steps.
  virtual void reloadTableViewDataSource();
  void doneLoadingTableViewData();
  virtual void reloadMoreTableViewDataSource();
  void doneLoadingMoreTableViewData();

  // Table defaults, meant to be overridden: 20 rows of 40 points showing their numbers.
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  float heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

  void loadMoreTableFooterDidTriggerRefresh(WBLoadMoreTableFootView& footer) override;
  bool loadMoreTableFooterDataSourceIsLoading(WBLoadMoreTableFootView& footer) override;

  void refreshHeaderDidTriggerRefresh(kit::PullToRefreshHeader& header) override;
  bool refreshHeaderDataSourceIsLoading(kit::PullToRefreshHeader& header) override;
  std::optional<std::chrono::system_clock::time_point> refreshHeaderDataSourceLastUpdated(
      kit::PullToRefreshHeader& header) override;

protected:
  void viewDidLoad() override;

  int _styple = 0;
  std::shared_ptr<ui::TableView> _tableView;
  std::shared_ptr<kit::PullToRefreshHeader> refreshHeaderView_;
  std::shared_ptr<WBLoadMoreTableFootView> _loadMoreFooterView;
  bool _moreloading = false;
  int countPage = 1;
};
