#pragma once
// The user centre, the left drawer (200 points of it show beside the centre's ledge): a header
// with the sign-in button (nobody signed in) or the reader's picture and name, a table of
// picture rows (earnings, reading mode with its switch, clear cache, about, and sign out while
// somebody is signed in) and, below it, the picture that calls the customer service.
//
// The reading mode is switched on and saved each time the view loads, and follows the switch
// afterwards. Clearing the cache reports whether the picture folder could really be emptied.
// The about page is pushed on the centre stack once the drawer has closed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "root/TNRootViewController.h"
#include "ui/AlertView.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

class TNUserViewController : public TNRootViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::AlertViewDelegate {
public:
  static constexpr int kRowCount = 5;
  static constexpr float kRowHeight = 44;
  static constexpr float kSectionHeaderHeight = 30;
  static constexpr int kHeaderButtonTag = 1000;
  static constexpr int kLogoutAlertTag = 1003;
  static constexpr int kRowPictureTag = 100;
  static constexpr const char* kCellIdentifier = "CellIndentifier";

  TNUserViewController();

  // The table header for the current loginStyle.
  std::shared_ptr<ui::View> headerView();
  // Pushes a new sign-in screen on this stack; its loginBlock rebuilds the header.
  void loginButtonClicked(ui::View* sender = nullptr);
  // Stores the reading mode in the account and saves it.
  void setShowMode(bool on);
  void switchAction(ui::Switch& sender);
  // Hands "tel:" and the configured number to the application.
  void telephoneAction(ui::GestureRecognizer* recognizer = nullptr);

  int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  float heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
  float heightForHeaderInSection(ui::TableView&, int) override { return kSectionHeaderHeight; }
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  // 0 while somebody is signed in, 1 while nobody is.
  int32_t loginStyle() const { return loginStyle_; }
  const std::vector<std::string>& titleArray() const { return titleArray_; }

  std::shared_ptr<ui::TableView> myTableview;
  std::shared_ptr<ui::View> header;
  std::shared_ptr<ui::Label> nickName;
  std::shared_ptr<ui::ImageView> phoneView;

protected:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

private:
  void clearCache();
  void openAbout();
  void askToLogout();
  void logout();
  void refreshHeader();

  std::vector<std::string> titleArray_;
  int32_t loginStyle_ = 1;
};
