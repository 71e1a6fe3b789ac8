#pragma once

// A pushed screen with a web view showing the fixture article of the web view's tests (a file
// address in the source tree), reachable by the script command `show GalleryWebScreen`.

#include "ui/ViewController.h"
#include "ui/WebView.h"

namespace host::gallery {

class GalleryWebScreen : public ui::ViewController {
public:
  std::string className() const override { return "GalleryWebScreen"; }
  static std::string articleUrl();

protected:
  void viewDidLoad() override;

private:
  std::shared_ptr<ui::WebView> web_;
};

}  // namespace host::gallery
