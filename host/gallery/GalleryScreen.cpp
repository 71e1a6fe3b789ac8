/*
 * The gallery home screen. viewDidLoad lays out fixed-position sections in a 320-point column, top
 * to bottom: buttons, a switch with its label and a text field, a three-page pager with its page
 * control, and a table. The screen is the delegate of the table, the text field and the pager, and
 * keeps the controls it updates later as members. Drawer and HUD actions reach the enclosing
 * drawer and the key window at the moment they run.
 */
#include "GalleryScreen.h"

#include <fmt/format.h>

#include "GalleryStyle.h"
#include "base/RunLoop.h"
#include "kit/DrawerController.h"
#include "kit/ProgressHud.h"
#include "kit/Toast.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Window.h"

namespace host::gallery {

void GalleryScreen::viewDidLoad() {
  setTitle("Gallery");
  // With no extended edges, y = 8 sits just below the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdge::None);
  auto& root = *view();
  root.setBackgroundColor(kPageColor);
  // Bar items and button actions capture this weak pointer so the controls they live in do not
  // hold the screen.
  std::weak_ptr<GalleryScreen> weak = std::static_pointer_cast<GalleryScreen>(shared_from_this());
  navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>("Menu", ui::BarButtonItemStyle::Bordered, [weak] {
    if (auto self = weak.lock()) self->toggleDrawer(true);
  }));
  navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>("More", ui::BarButtonItemStyle::Bordered, [weak] {
    if (auto self = weak.lock()) self->toggleDrawer(false);
  }));
  root.addSubview(makeLabel({10, 8, 300, 22}, "Toolkit gallery", 17, true));
  buildButtons(root);
  buildControls(root);
  buildPager(root);
  buildTable(root);
}

void GalleryScreen::buildButtons(ui::View& root) {
  std::weak_ptr<GalleryScreen> weak = std::static_pointer_cast<GalleryScreen>(shared_from_this());
  // Three buttons share the 300-point row: 10+93, a 10 gap, 94, a 10 gap, 93, ending at 310.
  root.addSubview(makeButton({10, 38, 93, 34}, "Alert", [] {
    // No delegate: "OK" is the cancel title and "More" the only other button.
    auto alert = std::make_shared<ui::AlertView>("Gallery", "An alert with two buttons.",
                                                 std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                 std::vector<std::string>{"More"});
    alert->show();
  }));
  root.addSubview(makeButton({113, 38, 94, 34}, "Toast", [] { kit::Toast::show("Hello from the toast kit"); }));
  root.addSubview(makeButton({217, 38, 93, 34}, "HUD", [weak] {
    if (auto self = weak.lock()) self->showHud();
  }));
  root.addSubview(makeButton({10, 80, 145, 34}, "Left drawer", [weak] {
    if (auto self = weak.lock()) self->toggleDrawer(true);
  }));
  root.addSubview(makeButton({165, 80, 145, 34}, "Right drawer", [weak] {
    if (auto self = weak.lock()) self->toggleDrawer(false);
  }));
}

void GalleryScreen::buildControls(ui::View& root) {
  switch_ = std::make_shared<ui::Switch>(gfx::Rect(10, 122, 51, 31));
  switchLabel_ = makeLabel({72, 122, 238, 31}, "Reading mode: off");
  std::weak_ptr<GalleryScreen> weak = std::static_pointer_cast<GalleryScreen>(shared_from_this());
  // The label is rewritten on every ValueChanged from the switch's current state, so it cannot
  // drift from the switch.
  switch_->addTarget(ui::Control::Action([weak] {
                       if (auto self = weak.lock())
                         self->switchLabel_->setText(self->switch_->isOn() ? "Reading mode: on" : "Reading mode: off");
                     }),
                     ui::ControlEvent::ValueChanged);
  root.addSubview(switch_);
  root.addSubview(switchLabel_);

  field_ = std::make_shared<ui::TextField>(gfx::Rect(10, 161, 300, 32));
  field_->setPlaceholder("Type here");
  field_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  field_->setBackgroundColor(gfx::Color::white());
  field_->setReturnKeyType(ui::ReturnKeyType::Done);
  field_->setDelegate(std::static_pointer_cast<GalleryScreen>(shared_from_this()));
  // The outlet name is what the dump shows as firstResponder while the field has focus.
  field_->setOutletName("field");
  root.addSubview(field_);
}

void GalleryScreen::buildPager(ui::View& root) {
  pager_ = std::make_shared<ui::ScrollView>(gfx::Rect(10, 201, 300, 100));
  pager_->setPagingEnabled(true);
  pager_->setShowsHorizontalScrollIndicator(false);
  // Three 300-point pages side by side make 900 points of content; each page is a label placed at
  // x = 300·i.
  pager_->setContentSize({300.f * kPages, 100});
  const gfx::Color colours[kPages] = {gfx::Color::fromHex(0x2E6DB4), gfx::Color::fromHex(0x3C9A5F),
                                      gfx::Color::fromHex(0xB4562E)};
  for (int i = 0; i < kPages; ++i) {
    auto page = makeLabel({300.f * i, 0, 300, 100}, fmt::format("Page {}", i + 1), 20, true);
    page->setTextAlignment(gfx::TextAlign::Center);
    page->setBackgroundColor(colours[i]);
    pager_->addSubview(page);
  }
  pager_->setDelegate(std::static_pointer_cast<GalleryScreen>(shared_from_this()));
  root.addSubview(pager_);
  // The page control sits directly under the 100-point-tall pager, at 201 + 100.
  pageControl_ = std::make_shared<ui::PageControl>(gfx::Rect(10, 301, 300, 16));
  pageControl_->setNumberOfPages(kPages);
  root.addSubview(pageControl_);
}

void GalleryScreen::buildTable(ui::View& root) {
  float top = 321;
  // Fixed at 320 wide and starting at y 321, the table fills the rest of the height and grows only
  // in height.
  table_ = std::make_shared<ui::TableView>(gfx::Rect(0, top, 320, root.bounds().height() - top));
  table_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
  table_->setRowHeight(44);
  auto self = std::static_pointer_cast<GalleryScreen>(shared_from_this());
  table_->setDataSource(self);
  table_->setDelegate(self);
  root.addSubview(table_);
}

std::shared_ptr<ui::TableViewCell> GalleryScreen::cellForRowAtIndexPath(ui::TableView& tv, ui::IndexPath ip) {
  auto cell = tv.dequeueReusableCell("GalleryCell");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "GalleryCell");
  cell->textLabel().setText(fmt::format("Row {}", ip.row + 1));
  return cell;
}

void GalleryScreen::didSelectRowAtIndexPath(ui::TableView& tv, ui::IndexPath ip) {
  tv.deselectRowAtIndexPath(ip, true);
  kit::Toast::show(fmt::format("Row {} tapped", ip.row + 1));
}

void GalleryScreen::updatePage(ui::ScrollView& sv) {
  // Other scroll views, such as the table, also report to this delegate and are ignored.
  if (&sv != pager_.get()) return;
  // Rounds the offset to the nearest page: 440 / 300 + 0.5 = 1.97, giving page 1; 300 / 300 + 0.5
  // = 1.5, also page 1.
  pageControl_->setCurrentPage(int(sv.contentOffset().x / sv.bounds().width() + 0.5f));
}

void GalleryScreen::scrollViewDidEndDecelerating(ui::ScrollView& sv) { updatePage(sv); }

void GalleryScreen::scrollViewDidEndDragging(ui::ScrollView& sv, bool willDecelerate) {
  // When the pager will decelerate, the page is read later in scrollViewDidEndDecelerating, so it
  // is read once, when the pager comes to rest.
  if (!willDecelerate) updatePage(sv);
}

bool GalleryScreen::textFieldShouldReturn(ui::TextField& field) {
  // Focus is given up first; an empty field then closes without a toast.
  field.resignFirstResponder();
  if (!field.text().empty()) kit::Toast::show(fmt::format("You typed: {}", field.text()));
  return true;
}

void GalleryScreen::toggleDrawer(bool left) {
  if (auto drawer = kit::DrawerController::of(*this))
    drawer->toggleDrawerSide(left ? kit::DrawerController::Side::Left : kit::DrawerController::Side::Right, true);
}

void GalleryScreen::showHud() {
  auto window = ui::Application::shared().keyWindow();
  // The HUD goes on the key window, found when the button is pressed.
  kit::ProgressHud::showHUDAddedTo(window, true);
  std::weak_ptr<ui::Window> weak = window;
  // Hidden after 1.5 s of run-loop time, so a script's `wait 1.5` on the manual clock is enough to
  // see it go. The window is held weakly, and if it is gone the task does nothing.
  base::RunLoop::main().performAfterDelay(1.5, [weak] {
    if (auto w = weak.lock()) kit::ProgressHud::hideAllHUDsForView(w, true);
  });
}

}  // namespace host::gallery
