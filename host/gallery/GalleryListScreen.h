#pragma once

// A pushed screen with a table of 50 rows (reachable from the menu and by `show`).

#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace host::gallery {

class GalleryListScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
  static constexpr int kRows = 50;
  std::string className() const override { return "GalleryListScreen"; }
  int numberOfRowsInSection(ui::TableView&, int) override { return kRows; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
  void viewDidLoad() override;
};

}  // namespace host::gallery
