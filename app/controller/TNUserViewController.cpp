/*
 * Builds the user-centre drawer: a table of picture rows (earnings, reading mode switch, clear
 * cache, about, sign-out) under a header, plus a phone picture below the table that dials the
 * service number. Each appearance re-reads the sign-in state into loginStyle_, which picks the
 * header (a sign-in button when signed out, avatar and name when signed in) and whether the
 * sign-out row is listed. The Row values index both titleArray_ and kPictureFrames. Selecting a
 * row toggles the right drawer, clears the picture cache, closes the drawer and then pushes the
 * about screen, or asks to sign out. Signing out ends the session through the request manager and
 * pushes the sign-in screen, whose login block sets loginStyle_ back and rebuilds the header.
 */
#include "controller/TNUserViewController.h"

#include <fmt/format.h>

#include "BuildConfig.h"
#include "common/TNCommon.h"
#include "controller/TNAboutViewController.h"
#include "controller/TNUserLoginViewController.h"
#include "core/OnlineImageView/ImageCacheQueue.h"
#include "core/OnlineImageView/OnlineImageView.h"
#include "extendUI/ViewAddition.h"
#include "kit/DrawerController.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

namespace {

// These values are row indexes, so titleArray_ and kPictureFrames must list their entries in this
// same order.
enum Row { kProfitRow = 0, kModeRow = 1, kClearCacheRow = 2, kAboutRow = 3, kLogoutRow = 4 };

// Where each row's picture sits.
const gfx::Rect kPictureFrames[TNUserViewController::kRowCount] = {
    {10, 11, 90, 22}, {10, 10.5f, 90, 25}, {10, 12, 90, 20}, {10, 11, 60, 23}, {10, 11, 60, 23}};

}  // namespace

TNUserViewController::TNUserViewController() = default;

void TNUserViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  view()->setBackgroundColor(TNCommon::colorWithHexValue(0x1B1C20, 1.0f));
  // Each load stores reading mode as on and saves the account, so the switch starts on.
  setShowMode(true);
  // Sign-out is last, so dropping the last row while signed out hides exactly that row.
  titleArray_ = {"profitInfo.png", "modelStyle.png", "clear_Cache.png", "about.png", "loginOut.png"};

  // The table leaves 160 points below it on tall screens and 80 otherwise for the phone picture; a
  // 500-point view on a tall screen gives a 340-point table that is 220 points wide.
  const float height = ViewAddition::height(*view()) - (ui::Screen::main().isTall() ? 160.0f : 80.0f);
  myTableview = std::make_shared<ui::TableView>(gfx::Rect(0, 0, 320 - 100, height), ui::TableViewStyle::Plain);
  auto self = std::static_pointer_cast<TNUserViewController>(shared_from_this());
  myTableview->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  myTableview->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  myTableview->setBackgroundColor(gfx::Color::clear());
  myTableview->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  myTableview->setOwner(className());
  view()->addSubview(myTableview);

  // The phone picture sits 15 points below the table's bottom edge.
  phoneView = TNCommon::addImageView({40, ViewAddition::bottom(*myTableview) + 15, 101, 31}, "kefuphone.png");
  phoneView->setUserInteractionEnabled(true);
  phoneView->setOwner(className());
  view()->addSubview(phoneView);
  phoneView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(weakly<TNUserViewController>(
      [](TNUserViewController& me, ui::GestureRecognizer& tap) { me.telephoneAction(&tap); })));
}

void TNUserViewController::viewWillAppear(bool animated) {
  TNRootViewController::viewWillAppear(animated);
  // 0 means signed in and 1 signed out; it is read on every appearance, so a sign-in or sign-out
  // made elsewhere shows here.
  loginStyle_ = UserAccount::instance()->isLogin() ? 0 : 1;
  refreshHeader();
}

void TNUserViewController::refreshHeader() {
  if (!myTableview) return;
  // headerView builds a new view on every call, so the table's header must be set again; the
  // reload makes the row count follow loginStyle_.
  myTableview->setTableHeaderView(headerView());
  myTableview->reloadData();
}

std::shared_ptr<ui::View> TNUserViewController::headerView() {
  // Dropping nickName stops it from pointing at the label of an earlier header while the new one
  // is signed out.
  header = std::make_shared<ui::View>(gfx::Rect(0, 0, 320, 125));
  header->setOwner(className());
  nickName.reset();
  // A signed-out header holds only the sign-in button and keeps no background colour.
  if (loginStyle_ != 0) {
    auto signIn = weakly<TNUserViewController>([](TNUserViewController& self) { self.loginButtonClicked(); });
    auto button = TNCommon::addButton({60, 10, 72, 105}, std::nullopt, std::string("headerBtn.png"), kHeaderButtonTag,
                                      signIn, std::nullopt, std::nullopt);
    button->setOwner(className());
    header->addSubview(button);
    return header;
  }
  auto account = UserAccount::instance();
  header->setBackgroundColor(TNCommon::colorWithHexValue(0x1B1C29, 1.0f));
  auto picture = std::make_shared<ui::ImageView>(gfx::Rect(69, 19, 56, 56));
  picture->setOwner(className());
  // An account without an icon passes an empty address to the online image.
  setOnlineImage(picture, account->user_icon().value_or(""));
  header->addSubview(picture);
  nickName = TNCommon::addLabel({36, 75, 120, 40}, account->user_name(), gfx::Color::white(), gfx::Font::systemFont(18));
  nickName->setTextAlignment(gfx::TextAlign::Center);
  nickName->setNumberOfLines(1);
  nickName->setOwner(className());
  header->addSubview(nickName);
  return header;
}

std::shared_ptr<ui::View> TNUserViewController::viewForHeaderInSection(ui::TableView&, int) {
  auto bar = TNCommon::addBackView({0, 0, 320, 40}, TNCommon::colorWithHexValue(0x323337, 1.0f));
  bar->addSubview(TNCommon::addLabel({30, 5, 120, 20}, std::string("TALUNO"), TNCommon::colorWithHexValue(0x6D6F7E, 1.0f),
                                     gfx::Font::boldSystemFont(16)));
  bar->setOwner(className());
  return bar;
}

int TNUserViewController::numberOfRowsInSection(ui::TableView&, int) {
  const int rows = static_cast<int>(titleArray_.size());
  // Signed in gives all 5 rows; signed out gives 4, without sign-out.
  return loginStyle_ == 0 ? rows : rows - 1;
}

std::shared_ptr<ui::TableViewCell> TNUserViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCell(kCellIdentifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  cell->setOwner(className());
  // Reused cells still hold the previous row's picture, switch and separator, which would pile up
  // without this clear.
  ViewAddition::removeAllSubviews(*cell->contentView());
  const int row = indexPath.row;
  // A row outside titleArray_ gets an empty cell, which also keeps kPictureFrames from being read
  // out of range.
  if (row < 0 || row >= static_cast<int>(titleArray_.size())) return cell;

  auto picture = TNCommon::addImageView(kPictureFrames[row], titleArray_[static_cast<size_t>(row)]);
  picture->setTag(kRowPictureTag);
  cell->contentView()->addSubview(picture);
  if (row == kModeRow) {
    auto modeSwitch = std::make_shared<ui::Switch>(gfx::Rect(129, 6.5f, 60, 15));
    // The switch starts at the stored mode, and each change goes through switchAction into
    // setShowMode, which saves it.
    modeSwitch->setOn(UserAccount::instance()->model());
    modeSwitch->addTarget(weakly<TNUserViewController>([](TNUserViewController& self, ui::Control& sender) {
                            self.switchAction(static_cast<ui::Switch&>(sender));
                          }),
                          ui::ControlEvent::ValueChanged);
    cell->contentView()->addSubview(modeSwitch);
  }
  cell->contentView()->addSubview(TNCommon::addImageView({0, 42.5f, 200, 1.5f}, "cellSeperate.png"));
  return cell;
}

void TNUserViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  switch (indexPath.row) {
    case kProfitRow:
      // The earnings row opens or closes the right drawer.
      if (auto drawer = kit::DrawerController::of(*this)) drawer->toggleDrawerSide(kit::DrawerController::Side::Right, true);
      break;
    case kClearCacheRow: clearCache(); break;
    case kAboutRow: openAbout(); break;
    case kLogoutRow: askToLogout(); break;
    default: break;   // the reading mode row: its switch acts
  }
}

// The cache reports whether its picture folder was really emptied: a folder that kept a file
// is a failure, not a success.
void TNUserViewController::clearCache() {
  const bool cleared = ImageCacheQueue::sharedCache()->clearCache();
  showAlert(cleared ? "清除缓存成功!" : "清除缓存失败");
}

void TNUserViewController::openAbout() {
  // The drawer closes first, and only when that has finished is the about screen pushed on the
  // centre stack. A centre that is not a navigation controller gets nothing pushed.
  auto about = std::make_shared<TNAboutViewController>();
  auto drawer = kit::DrawerController::of(*this);
  if (!drawer) return;
  std::weak_ptr<kit::DrawerController> weakDrawer = drawer;
  // The completion holds the drawer weakly, so a drawer released while closing stops the push.
  drawer->closeDrawerAnimated(true, [weakDrawer, about](bool) {
    auto container = weakDrawer.lock();
    if (!container) return;
    if (auto centre = std::dynamic_pointer_cast<ui::NavigationController>(container->centreViewController())) {
      centre->pushViewController(about, true);
    }
  });
}

void TNUserViewController::askToLogout() {
  // While signed out, sign-out shows a notice instead of the confirmation.
  if (!UserAccount::instance()->isLogin()) return showNotice("请先登录");
  auto self = std::static_pointer_cast<TNUserViewController>(shared_from_this());
  auto alert = std::make_shared<ui::AlertView>("确定要退出登录？", "", std::weak_ptr<ui::AlertViewDelegate>(self),
                                               std::string("取消"), std::vector<std::string>{"确定"});
  alert->setTag(kLogoutAlertTag);
  alert->show();
}

void TNUserViewController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  // Index 0 is the cancel button, so only the confirm button of this screen's own sign-out alert
  // signs out.
  if (alertView.tag() != kLogoutAlertTag || buttonIndex != 1) return;
  logout();
}

void TNUserViewController::logout() {
  auto account = UserAccount::instance();
  // Signed out meanwhile: there is no session to end.
  if (!account->isLogin()) return showNotice("请先登录");
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  TNRequestManager::sharedRequest()->requestLoginOutWihtParameter(
      {{"sign", account->session_id().value_or("")}},
      [weak](bool) {
        UserAccount::instance()->logout();   // even when the user centre is gone meanwhile
        auto self = std::static_pointer_cast<TNUserViewController>(weak.lock());
        if (!self) return;
        self->loginButtonClicked(nullptr);
        self->showNotice("退出登录成功 !");
      },
      noticeWhileAlive());
}

void TNUserViewController::loginButtonClicked(ui::View*) {
  auto login = std::make_shared<TNUserLoginViewController>();
  // A sign-in made on the pushed screen marks this screen signed in and rebuilds its header with
  // the avatar and name.
  login->setLoginBlock(weakly<TNUserViewController>([](TNUserViewController& self) {
    self.loginStyle_ = 0;
    self.refreshHeader();
  }));
  // Outside a navigation controller nothing is shown.
  if (auto nav = navigationController()) nav->pushViewController(login, true);
}

void TNUserViewController::setShowMode(bool on) {
  auto account = UserAccount::instance();
  account->setModel(on);
  account->saveAccount();
}

void TNUserViewController::switchAction(ui::Switch& sender) { setShowMode(sender.isOn()); }

void TNUserViewController::telephoneAction(ui::GestureRecognizer*) {
  // Opens a tel: address with the configured service number.
  ui::Application::shared().openURL(fmt::format("tel:{}", config::kServicePhone));
}
