#pragma once
// A screen with an endlessly paging strip of four pictures from the resources: the strip
// holds a copy of the last picture before the first and a copy of the first after the last,
// and jumps from a copy to the real page when it comes to rest there.

#include <memory>
#include <string>
#include <vector>

#include "root/TNRootViewController.h"
#include "ui/ScrollView.h"

class TNScrollViewController : public TNRootViewController, public ui::ScrollViewDelegate {
public:
  static constexpr float kPageWidth = 320;
  static constexpr float kPageHeight = 160;

  TNScrollViewController();

  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  // Touches that reach the screen are taken and go no further.
  void touchesBegan(const ui::Touch&) override {}
  void touchesMoved(const ui::Touch&) override {}
  void touchesEnded(const ui::Touch&) override {}

  const std::vector<std::string>& slideImages() const { return slideImages_; }
  void setSlideImages(std::vector<std::string> names) { slideImages_ = std::move(names); }
  const std::shared_ptr<ui::ScrollView>& scrollView1() const { return scrollView1_; }

protected:
  void viewDidLoad() override;

private:
  void addPage(int page, const std::string& imageName);

  std::shared_ptr<ui::ScrollView> scrollView1_;
  std::vector<std::string> slideImages_;
};
