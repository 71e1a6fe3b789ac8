#pragma once
// The earnings screen, bare as the right drawer: a header with the total earned and the amount
// not yet paid, and the income entries ten per page below it. Every appearance starts again
// at page 1 (nothing is asked for while nobody is signed in); an extra last row, shown while
// the last page was full, asks for the next page when it is about to be shown.
//
// One page request at a time: while an answer is awaited the extra row asks for nothing (the
// reload after the answer shows it again), and an appearance makes the answers to earlier
// requests stale, so a late page can never land in the list of a newer appearance.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ItemModel/ProfitEntity.h"
#include "model/ItemModel/ProfitListItem.h"
#include "root/TNRootViewController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class TNProfitViewController : public TNRootViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
  using ProfitArray = std::vector<std::shared_ptr<ProfitEntity>>;

  static constexpr const char* kInterfaceName = "TNProfitViewController";
  static constexpr const char* kCellIdentifier = "TNProfitTableViewCell";
  static constexpr int kPageSize = 10;
  static constexpr float kRowHeight = 75;
  static constexpr const char* kLoadMoreText = "加载更多...";

  TNProfitViewController();

  // Asks the service for page `page` (counted from 1) of the signed-in reader's entries.
  void requestData(int page);
  // Makes headerView the table's header (there is no pull-to-refresh header here).
  void addRefreshTableHeaderView();
  // A new footer label "加载更多..." for the table.
  void addLoadMoreTableViewFootView();
  // Asks for the next page when one is expected and no page request is awaiting its answer.
  void getMoreList();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  float heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override { return kRowHeight; }
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  const ProfitArray& profitArray() const { return profitArray_; }
  void setProfitArray(ProfitArray array) { profitArray_ = std::move(array); }
  const std::shared_ptr<ProfitListItem>& profitItem() const { return profitItem_; }
  void setProfitItem(std::shared_ptr<ProfitListItem> item) { profitItem_ = std::move(item); }

  // 0: the next answer replaces the list; 1: it is appended.
  int requestStyle() const { return requestStyle_; }
  // The last page requested, counted from 1.
  int countPage() const { return countPage_; }
  bool hasMore() const { return _hasMore; }
  // True while a page request of the current appearance awaits its answer.
  bool isRequestInFlight() const { return awaited_ != 0; }

  // A total as the header shows it: the text's number with one decimal; text that does not
  // start with a number (after white space), a missing total, or one beyond the range of a
  // float shows as "0.0". Trailing characters after the number are ignored.
  static std::string totalText(const std::optional<std::string>& total);

  // Outlets of the interface file.
  std::shared_ptr<ui::TableView> _tableView;
  std::shared_ptr<ui::ImageView> _bgTableView;
  std::shared_ptr<ui::View> headerView;
  std::shared_ptr<ui::Label> introLabel;
  std::shared_ptr<ui::Label> shouyiLabel;
  std::shared_ptr<ui::Label> noShouyiLabel;
  std::shared_ptr<ui::ImageView> emptyShowImg;
  std::shared_ptr<ui::Label> loadMoreLabel;

protected:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

private:
  void showSignedOut();
  void showSignedIn();
  void didReceivePage(const std::shared_ptr<ProfitListItem>& item);
  void didFailPage(const std::string& message);
  void updateTotals();
  void setLoadMoreShown(bool shown);

  int requestStyle_ = 0;
  int countPage_ = 1;
  bool _hasMore = false;
  ProfitArray profitArray_;
  std::shared_ptr<ProfitListItem> profitItem_;
  // Serial number of the request whose answer is awaited (0: none); answers carrying another
  // number are stale and dropped.
  unsigned awaited_ = 0;
  unsigned lastSerial_ = 0;
};
