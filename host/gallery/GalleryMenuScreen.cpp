/*
 * The left-drawer menu: a title label above a table whose rows are the entries of kItems. A
 * selected row acts on the enclosing drawer. "Info" toggles the right side; the other rows close
 * the drawer, and "List" then pushes a list screen on the centre stack from the close's
 * completion.
 */
#include "GalleryMenuScreen.h"

#include <array>

#include "GalleryListScreen.h"
#include "GalleryStyle.h"
#include "kit/DrawerController.h"
#include "ui/NavigationController.h"

namespace host::gallery {
namespace {
// Row order follows this array; row index n shows and acts on kItems[n].
constexpr std::array<const char*, 3> kItems = {"Gallery", "List", "Info"};
}

void GalleryMenuScreen::viewDidLoad() {
  auto& root = *view();
  root.setBackgroundColor(kBarColor);
  root.addSubview(makeLabel({15, 30, 170, 24}, "Menu", 20, true));
  gfx::Rect b = root.bounds();
  // The table starts 64 points down, under the title, and takes the rest of the height.
  table_ = std::make_shared<ui::TableView>(gfx::Rect(0, 64, b.width(), b.height() - 64));
  table_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  table_->setBackgroundColor(kBarColor);
  auto self = std::static_pointer_cast<GalleryMenuScreen>(shared_from_this());
  table_->setDataSource(self);
  table_->setDelegate(self);
  root.addSubview(table_);
}

int GalleryMenuScreen::numberOfRowsInSection(ui::TableView&, int) { return int(kItems.size()); }

std::shared_ptr<ui::TableViewCell> GalleryMenuScreen::cellForRowAtIndexPath(ui::TableView& tv, ui::IndexPath ip) {
  auto cell = tv.dequeueReusableCell("MenuCell");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "MenuCell");
  cell->textLabel().setText(kItems[size_t(ip.row)]);
  return cell;
}

void GalleryMenuScreen::didSelectRowAtIndexPath(ui::TableView& tv, ui::IndexPath ip) {
  tv.deselectRowAtIndexPath(ip, true);
  auto drawer = kit::DrawerController::of(*this);
  // Outside a drawer, selection only deselects.
  if (!drawer) return;
  std::string item = kItems[size_t(ip.row)];
  if (item == "Info") {
    // Info switches sides directly, without closing the menu first.
    drawer->toggleDrawerSide(kit::DrawerController::Side::Right, true);
    return;
  }
  std::weak_ptr<kit::DrawerController> weak = drawer;
  // The push waits for the completion, so it happens only after the drawer has closed. The drawer
  // is captured weakly, and "Gallery" rows do nothing more.
  drawer->closeDrawerAnimated(true, [weak, item](bool) {
    auto d = weak.lock();
    if (!d || item != "List") return;
    if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(d->centreViewController()))
      nav->pushViewController(std::make_shared<GalleryListScreen>(), true);
  });
}

}  // namespace host::gallery
