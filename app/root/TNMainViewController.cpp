/*
 * Implements the feed screen. create() sets the navigation buttons and asks for page 1 before the
 * view exists; each answer replaces the carousel's items, appends its news rows, rebuilds the
 * carousel header and reloads the table. Row heights are measured once per row as it is laid out
 * and cached in titleHeights_ by row index; the cache is cleared whenever the news list is
 * replaced. A row tap closes the drawer and then pushes an article screen for that news item, and
 * a carousel tap pushes one in advertisement mode. Each appearance puts the profit screen back as
 * the right drawer.
 */
#include "root/TNMainViewController.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "base/Log.h"
#include "common/TNCommon.h"
#include "controller/TNProfitViewController.h"
#include "kit/DrawerController.h"
#include "model/requestModel/TNRequestManager.h"
#include "root/TNAppDelegate.h"
#include "root/TNDetailViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "view/TNMainTableViewCell.h"

namespace {
// The reuse identifier, also used when the cell's interface is registered at 742.
const std::string kCellIdentifier = "TNMainTableViewCell";
}

std::shared_ptr<TNMainViewController> TNMainViewController::create() {
  // Made shared before setup, because the handlers set up next capture weak_from_this(), which is
  // empty until shared ownership exists.
  auto screen = std::make_shared<TNMainViewController>();
  screen->setUpNavigationItem();
  screen->initData();
  return screen;
}

TNMainViewController::TNMainViewController() = default;

void TNMainViewController::setUpNavigationItem() {
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The left button's target is the drawer container, looked up when tapped: at construction
  // the screen is not inside the container yet.
  auto left = TNCommon::addButton({0, 0, 18, 17}, std::nullopt, std::string("leftBtn.png"), kLeftButtonTag,
                                  [weak] {
                                    // The button holds only a weak reference, so a tap after the
                                    // screen is gone does nothing.
                                    if (auto self = std::static_pointer_cast<TNMainViewController>(weak.lock()))
                                      self->toggleLeftView();
                                  },
                                  std::nullopt, std::nullopt);
  navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(left));

  auto right = TNCommon::addButton({0, 0, 18, 17}, std::nullopt, std::string("profitBtn.png"), kRightButtonTag,
                                   [weak] {
                                     if (auto self = std::static_pointer_cast<TNMainViewController>(weak.lock()))
                                       self->toggleRightView();
                                   },
                                   std::nullopt, std::nullopt);
  navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(right));

  auto logo = TNCommon::addImageView({0, 0, 95, 18}, "TALUNO_LOGO.png");
  // They sit in the bar, outside this screen's view: name their owner for the dump.
  for (const std::shared_ptr<ui::View>& v : {std::shared_ptr<ui::View>(left), std::shared_ptr<ui::View>(right), std::shared_ptr<ui::View>(logo)}) {
    v->setOwner("TNMainViewController");
  }
  navigationItem().setTitleView(logo);
}

void TNMainViewController::initData() {
  // A new list object; each answer refills this same object, which is what the carousel is handed.
  dm_Array_ = std::make_shared<DmList>();
  news_Array_.clear();
  titleHeights_.clear();
  // Paging starts at 1; loading more increments it before each request.
  countPage = 1;
  requestMainData(countPage);
}

void TNMainViewController::setNews_Array(NewsList list) {
  news_Array_ = std::move(list);
  // The cached heights are by row index of the old list, so they are all dropped.
  titleHeights_.clear();
}

void TNMainViewController::reloadMoreTableViewDataSource() {
  base::log("开始加载加载更多");
  _moreloading = true;
  countPage += 1;
  requestMainData(countPage);
}

void TNMainViewController::requestMainData(int) {
  // The page comes from countPage, not the ignored argument: after two loads of more it is "3".
  TNRequestManager::Parameters params{{"pageid", fmt::format("{}", countPage)}, {"pagesize", kPageSize}};
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  TNRequestManager::sharedRequest()->requestMainHomeWithParameterWithBlock(
      params,
      [weak](const std::shared_ptr<HomeItem>& home) {
        auto self = std::static_pointer_cast<TNMainViewController>(weak.lock());
        // An empty answer is ignored; the error handler only shows the message.
        if (self && home) self->didReceiveHome(*home);
      },
      [weak](const std::string& message) {
        if (auto self = std::static_pointer_cast<TNMainViewController>(weak.lock())) self->showNotice(message);
      });
}

void TNMainViewController::didReceiveHome(const HomeItem& home) {
  // Carousel items are replaced, while news rows are appended, so paging grows the feed but not
  // the carousel.
  dm_Array_->clear();
  if (home.dmArray()) dm_Array_->insert(dm_Array_->end(), home.dmArray()->begin(), home.dmArray()->end());
  if (home.newsArray()) news_Array_.insert(news_Array_.end(), home.newsArray()->begin(), home.newsArray()->end());
  addRefreshTableHeaderView1();
  if (_tableView) _tableView->reloadData();
}

void TNMainViewController::addRefreshTableHeaderView1() {
  // The carousel view is made once, 320 wide, and reused for every answer.
  if (!scrollView_) {
    scrollView_ = std::make_shared<TNScrollAnimationView>();
    scrollView_->view()->setFrame({0, 0, 320, kCarouselHeight});
  }
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  scrollView_->startAnimationWihtImgArray(dm_Array_, [weak](const std::shared_ptr<DmItem>& item) {
    if (auto self = std::static_pointer_cast<TNMainViewController>(weak.lock())) self->openAdvertisement(item);
  });
  // Before viewDidLoad there is no table; viewDidLoad attaches the header then.
  if (_tableView) _tableView->setTableHeaderView(scrollView_->view());
}

void TNMainViewController::openAdvertisement(const std::shared_ptr<DmItem>& item) {
  auto detail = std::make_shared<TNDetailViewController>();
  detail->setDmItem(item);
  detail->setIsDmBool(true);
  if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void TNMainViewController::viewDidLoad() {
  TNBaseTableViewController::viewDidLoad();
  // The table is not laid out under the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdge::None);
  // Titles are measured as their rows come into view, not the whole page when it arrives.
  _tableView->setEstimatedRowHeight(kEstimatedRowHeight);
  // An answer that arrived before the view existed is shown now.
  if (scrollView_) _tableView->setTableHeaderView(scrollView_->view());
}

void TNMainViewController::viewWillAppear(bool animated) {
  TNBaseTableViewController::viewWillAppear(animated);
  auto drawer = kit::DrawerController::of(*this);
  if (!drawer) return;
  // Left alone when the profit screen is already the right drawer; anything else, such as an
  // article's comment list, is replaced with the delegate's profit screen.
  if (std::dynamic_pointer_cast<TNProfitViewController>(drawer->rightDrawerViewController())) return;
  if (auto app = TNAppDelegate::shareApplication()) drawer->setRightDrawerViewController(app->profitViewController());
}

void TNMainViewController::toggleRightView() {
  if (auto drawer = kit::DrawerController::of(*this)) drawer->toggleDrawerSide(kit::DrawerController::Side::Right, true);
}

void TNMainViewController::toggleLeftView() {
  if (auto drawer = kit::DrawerController::of(*this)) drawer->toggleDrawerSide(kit::DrawerController::Side::Left, true);
}

int TNMainViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(news_Array_.size()); }

float TNMainViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // An index outside the news list gets kOtherRowHeight and is not measured.
  if (indexPath.row >= 0 && indexPath.row < static_cast<int>(news_Array_.size())) return getCellFloat(indexPath);
  return kOtherRowHeight;
}

float TNMainViewController::getCellFloat(ui::IndexPath indexPath) const {
  const auto row = static_cast<size_t>(indexPath.row);
  const NewsItem& item = *news_Array_.at(row);
  // Rows appended since the last layout get NaN, meaning not yet measured: 20 cached rows plus 20
  // new ones resize the cache to 40 with rows 20 to 39 NaN.
  if (titleHeights_.size() < news_Array_.size()) titleHeights_.resize(news_Array_.size(), std::numeric_limits<float>::quiet_NaN());
  float& title = titleHeights_[row];
  if (std::isnan(title)) title = TNMainTableViewCell::titleHeight(item.title());
  // The row's height is its title's height plus kRowExtra; the cell gets the title part back by
  // subtracting it.
  return title + TNMainTableViewCell::kRowExtra;
}

std::shared_ptr<ui::TableViewCell> TNMainViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              ui::IndexPath indexPath) {
  std::shared_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCell(kCellIdentifier);
  if (!cell) {
    // The first dequeue fails until the interface is registered; registering and retrying gives
    // the custom cell, and a plain cell is the fallback.
    TNMainTableViewCell::registerInterfaceClass();
    tableView.registerInterface(TNMainTableViewCell::kInterfaceName, kCellIdentifier);
    cell = tableView.dequeueReusableCell(kCellIdentifier);
  }
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  auto row = std::dynamic_pointer_cast<TNMainTableViewCell>(cell);
  if (row && indexPath.row >= 0 && indexPath.row < static_cast<int>(news_Array_.size())) {
    const float height = getCellFloat(indexPath);
    // The frame uses the same cached height the table was given, so the cell and its row agree.
    row->setFrame({0, 0, 320, height});
    row->setMainCellItem(*news_Array_[static_cast<size_t>(indexPath.row)], height - TNMainTableViewCell::kRowExtra);
  }
  return cell;
}

void TNMainViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  auto drawer = kit::DrawerController::of(*this);
  if (!drawer) return;
  drawer->closeDrawerAnimated(true);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  const int row = indexPath.row;
  // The left drawer closes first; the item is looked up when it has.
  drawer->closeDrawerAnimated(true, [weak, row](bool) {
    auto self = std::static_pointer_cast<TNMainViewController>(weak.lock());
    // The list may have changed meanwhile, so the row is checked again before it is read.
    if (!self || row < 0 || row >= static_cast<int>(self->news_Array_.size())) return;
    auto detail = std::make_shared<TNDetailViewController>();
    detail->setItem(self->news_Array_[static_cast<size_t>(row)]);
    if (auto nav = self->navigationController()) nav->pushViewController(detail, true);
  });
}
