/*
 * A pushed list screen that acts as its own table's data source and delegate. It shows kRows rows
 * labelled from 1, pops itself with a Back item, and toasts the row picked.
 */
#include "GalleryListScreen.h"

#include <fmt/format.h>

#include "kit/Toast.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"

namespace host::gallery {

void GalleryListScreen::viewDidLoad() {
  setTitle("List");
  // Weak, so the bar item stored on this screen does not hold the screen.
  std::weak_ptr<GalleryListScreen> weak = std::static_pointer_cast<GalleryListScreen>(shared_from_this());
  navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>("Back", ui::BarButtonItemStyle::Bordered, [weak] {
    if (auto self = weak.lock())
      if (auto nav = self->navigationController()) nav->popViewController(true);
  }));
  // The table fills the view at load and follows its size through the autoresizing mask.
  auto table = std::make_shared<ui::TableView>(view()->bounds());
  table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  auto self = std::static_pointer_cast<GalleryListScreen>(shared_from_this());
  table->setDataSource(self);
  table->setDelegate(self);
  view()->addSubview(table);
}

std::shared_ptr<ui::TableViewCell> GalleryListScreen::cellForRowAtIndexPath(ui::TableView& tv, ui::IndexPath ip) {
  // Cells are reused under "ListCell" and built only when none is free.
  auto cell = tv.dequeueReusableCell("ListCell");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ListCell");
  // Rows are 0-based, so row 0 reads "Item 1".
  cell->textLabel().setText(fmt::format("Item {}", ip.row + 1));
  return cell;
}

void GalleryListScreen::didSelectRowAtIndexPath(ui::TableView& tv, ui::IndexPath ip) {
  // Deselected at once, so no row stays highlighted after the toast.
  tv.deselectRowAtIndexPath(ip, true);
  kit::Toast::show(fmt::format("Item {}", ip.row + 1));
}

}  // namespace host::gallery
