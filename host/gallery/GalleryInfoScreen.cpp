/*
 * The right-drawer screen. It lays out a title, a wrapped note and a Close button at fixed
 * positions, with widths taken from the view's width at load time.
 */
#include "GalleryInfoScreen.h"

#include "GalleryStyle.h"
#include "kit/DrawerController.h"

namespace host::gallery {

void GalleryInfoScreen::viewDidLoad() {
  auto& root = *view();
  root.setBackgroundColor(kPageColor);
  float w = root.bounds().width();
  root.addSubview(makeLabel({10, 30, w - 20, 24}, "Right drawer", 20, true));
  auto text = makeLabel({10, 60, w - 20, 80}, "The centre slides left by the drawer's width; tap its ledge to close.", 14);
  text->setNumberOfLines(0);
  // Only the note stretches when the drawer width changes; the title and button keep their
  // load-time frames.
  text->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  root.addSubview(text);
  // The button holds only a weak pointer, so its action does not keep the screen alive. If the
  // screen is gone, or is not inside a drawer, a tap does nothing.
  std::weak_ptr<GalleryInfoScreen> weak = std::static_pointer_cast<GalleryInfoScreen>(shared_from_this());
  root.addSubview(makeButton({10, 150, 120, 34}, "Close", [weak] {
    if (auto self = weak.lock())
      if (auto drawer = kit::DrawerController::of(*self)) drawer->closeDrawerAnimated(true);
  }));
}

}  // namespace host::gallery
