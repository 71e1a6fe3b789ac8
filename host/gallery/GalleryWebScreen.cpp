/*
 * When the view loads, the screen turns white and gains a Back item that pops it. It also adds a
 * web view below the navigation bar, which loads the fixture article.
 */
#include "GalleryWebScreen.h"

#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace host::gallery {

std::string GalleryWebScreen::articleUrl() { return std::string("file://") + TALUNO_GALLERY_ARTICLE; }

void GalleryWebScreen::viewDidLoad() {
  auto& root = *view();
  root.setBackgroundColor(gfx::Color::white());
  setTitle("Web view");
  // The Back action captures only a weak pointer, so the bar item does not keep the screen alive;
  // once the screen is gone, a tap does nothing.
  std::weak_ptr<GalleryWebScreen> weak = std::static_pointer_cast<GalleryWebScreen>(shared_from_this());
  navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>("Back", ui::BarButtonItemStyle::Bordered, [weak] {
    if (auto self = weak.lock())
      if (auto nav = self->navigationController()) nav->popViewController(true);
  }));
  // Below the navigation bar (64 points with the status bar).
  gfx::Rect b = root.bounds();
  web_ = std::make_shared<ui::WebView>(gfx::Rect(0, 64, b.width(), b.height() - 64));
  web_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  root.addSubview(web_);
  web_->loadRequest(articleUrl());
}

}  // namespace host::gallery
