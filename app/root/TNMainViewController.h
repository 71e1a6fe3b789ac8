#pragma once
// The home screen: news rows under the advertisement carousel, further pages by the list
// base's load-more footer, and the two bar buttons that open the user centre (left drawer)
// and the earnings screen (right drawer). The first page is requested at construction.

#include <memory>
#include <vector>

#include "common/TNBaseTableViewController.h"
#include "common/TNScrollAnimationView.h"
#include "model/ItemModel/DmItem.h"
#include "model/ItemModel/HomeItem.h"
#include "model/ItemModel/NewsItem.h"

class TNMainViewController : public TNBaseTableViewController {
public:
  using DmList = TNScrollAnimationView::DmList;
  using NewsList = std::vector<std::shared_ptr<NewsItem>>;

  static constexpr const char* kPageSize = "500";
  static constexpr float kOtherRowHeight = 228;
  static constexpr float kCarouselHeight = 155;
  // A row with a title of two lines: what the table assumes of rows it has not shown yet.
  static constexpr float kEstimatedRowHeight = 270;
  static constexpr int kLeftButtonTag = 1000;
  static constexpr int kRightButtonTag = 1001;

  // Sets up the bar and sends the first request (initData).
  static std::shared_ptr<TNMainViewController> create();
  TNMainViewController();

  void initData();
  // Requests the page `countPage` (the argument is not read).
  void requestMainData(int page);
  void reloadMoreTableViewDataSource() override;
  void toggleRightView();
  void toggleLeftView();
  void addRefreshTableHeaderView() override {}   // no pull-to-refresh on this screen
  void addRefreshTableHeaderView1();             // the carousel as the table header

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  float heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  // The row's height: its title's, measured once per record, and the rest of the row.
  float getCellFloat(ui::IndexPath indexPath) const;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  bool shouldAutorotate() override { return false; }

  const std::shared_ptr<DmList>& dm_Array() const { return dm_Array_; }
  void setDm_Array(std::shared_ptr<DmList> list) { dm_Array_ = std::move(list); }
  const NewsList& news_Array() const { return news_Array_; }
  void setNews_Array(NewsList list);
  const std::shared_ptr<TNScrollAnimationView>& scrollView() const { return scrollView_; }

protected:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

private:
  void setUpNavigationItem();
  void didReceiveHome(const HomeItem& home);
  void openAdvertisement(const std::shared_ptr<DmItem>& item);

  std::shared_ptr<DmList> dm_Array_ = std::make_shared<DmList>();
  NewsList news_Array_;
  // Each record's title height, measured when its row is first asked for (NaN until then), in
  // the list's order: records are only appended, and a new list starts it over.
  mutable std::vector<float> titleHeights_;
  std::shared_ptr<TNScrollAnimationView> scrollView_;
};
