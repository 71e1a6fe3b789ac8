#pragma once

// The gallery's home: one of each kind of the toolkit (labels, buttons, a switch, a text
// field with the keyboard, a paging scroll view with a page control, a table of 50 rows) and
// buttons that show an alert, a toast, the progress overlay and the two drawers.

#include <memory>

#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace host::gallery {

class GalleryScreen : public ui::ViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public ui::TextFieldDelegate {
public:
  static constexpr int kRows = 50;
  static constexpr int kPages = 3;

  std::string className() const override { return "GalleryScreen"; }

  // Table
  int numberOfRowsInSection(ui::TableView&, int section) override { return kRows; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;
  // Pager
  void scrollViewDidEndDecelerating(ui::ScrollView& sv) override;
  void scrollViewDidEndDragging(ui::ScrollView& sv, bool willDecelerate) override;
  // Text field
  bool textFieldShouldReturn(ui::TextField& field) override;

protected:
  void viewDidLoad() override;

private:
  void buildButtons(ui::View& root);
  void buildControls(ui::View& root);
  void buildPager(ui::View& root);
  void buildTable(ui::View& root);
  void toggleDrawer(bool left);
  void showHud();
  void updatePage(ui::ScrollView& sv);

  std::shared_ptr<ui::Label> switchLabel_;
  std::shared_ptr<ui::Switch> switch_;
  std::shared_ptr<ui::TextField> field_;
  std::shared_ptr<ui::ScrollView> pager_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::shared_ptr<ui::TableView> table_;
};

}  // namespace host::gallery
