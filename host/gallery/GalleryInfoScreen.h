#pragma once

// The gallery's right drawer: a few lines of text and a button that closes the drawer.

#include "ui/ViewController.h"

namespace host::gallery {

class GalleryInfoScreen : public ui::ViewController {
public:
  std::string className() const override { return "GalleryInfoScreen"; }

protected:
  void viewDidLoad() override;
};

}  // namespace host::gallery
