#pragma once

// The gallery's left drawer: a short menu. "List" closes the drawer and, once it has closed,
// pushes the list screen on the centre stack; "Gallery" just closes it.

#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace host::gallery {

class GalleryMenuScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
  std::string className() const override { return "GalleryMenuScreen"; }
  int numberOfRowsInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
  void viewDidLoad() override;

private:
  std::shared_ptr<ui::TableView> table_;
};

}  // namespace host::gallery
