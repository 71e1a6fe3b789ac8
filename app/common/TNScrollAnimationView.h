#pragma once
// The carousel of advertised items at the top of the home feed: one full-width page per item
// with its picture, a dark band and its title, a page indicator below, automatic paging
// every 3 seconds (a timer that runs from the loading of the view to the end of the process)
// and a tap callback with the tapped item. The home feed uses only its view, as its table
// header.

#include <functional>
#include <memory>
#include <vector>

#include "base/Timer.h"
#include "model/ItemModel/DmItem.h"
#include "root/TNRootViewController.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"

class TNScrollAnimationView : public TNRootViewController, public ui::ScrollViewDelegate {
public:
  using DmList = std::vector<std::shared_ptr<DmItem>>;
  // The list is shared with the home feed: the carousel reads it as it is at tap time.
  using DmListRef = std::shared_ptr<DmList>;
  using TNAnimationBlock = std::function<void(const std::shared_ptr<DmItem>&)>;

  static constexpr float kWidth = 320;
  static constexpr float kHeight = 135.5f;
  static constexpr double kPagingInterval = 3.0;
  static constexpr int kPageTagBase = 100;

  TNScrollAnimationView();
  ~TNScrollAnimationView() override;

  // (Re)builds the pages for the items and keeps the callback.
  void startAnimationWihtImgArray(DmListRef items, TNAnimationBlock block);
  void startTimer();
  void autoChangePage();
  // The tap on a page: the item at (tag of the page - 100).
  void dmAction(ui::View& page);

  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidScroll(ui::ScrollView&) override {}
  void scrollViewWillBeginDecelerating(ui::ScrollView&) override {}

  const DmListRef& dmImgArray() const { return dmImgArray_; }
  void setDmImgArray(DmListRef items) { dmImgArray_ = std::move(items); }
  const TNAnimationBlock& animationBlock() const { return animationBlock_; }
  void setAnimationBlock(TNAnimationBlock block) { animationBlock_ = std::move(block); }

  const std::shared_ptr<ui::View>& headView() const { return headView_; }
  const std::shared_ptr<ui::ScrollView>& scrollview() const { return scrollview_; }
  const std::shared_ptr<ui::PageControl>& pageCtr() const { return pageCtr_; }
  const std::shared_ptr<base::Timer>& timer() const { return _timer; }

protected:
  void viewDidLoad() override;

private:
  std::shared_ptr<ui::View> makePage(int index, const DmItem& item);

  std::shared_ptr<ui::View> headView_;
  std::shared_ptr<ui::ScrollView> scrollview_;
  std::shared_ptr<ui::PageControl> pageCtr_;
  DmListRef dmImgArray_;
  TNAnimationBlock animationBlock_;
  std::shared_ptr<base::Timer> _timer;
};
