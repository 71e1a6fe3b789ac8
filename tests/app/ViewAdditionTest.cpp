/*
 * Exercises the ViewAddition and NavigationItemAddition helpers on plain views: frame setters,
 * removal of all subviews, the tagged activity indicator, the recursive search with its stop flag,
 * the shake key-frame animation and the navigation title label. Each test builds its own small
 * view tree, so nothing is shared between them.
 */
#include <gtest/gtest.h>

#include "extendUI/NavigationItemAddition.h"
#include "extendUI/ViewAddition.h"
#include "gfx/Image.h"
#include "ui/ActivityIndicator.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using namespace ViewAddition;

TEST(ViewAddition, RightAndBottomSettersMoveTheOriginOnly) {
  // Frame 10,20,40,30: setRight(100) puts x at 100 - 40 = 60 and leaves the width alone.
  ui::View v({10, 20, 40, 30});
  setRight(v, 100);
  EXPECT_EQ(v.frame(), gfx::Rect(60, 20, 40, 30));
  // setBottom(100) puts y at 100 - 30 = 70.
  setBottom(v, 100);
  EXPECT_EQ(v.frame(), gfx::Rect(60, 70, 40, 30));
  EXPECT_EQ(right(v), 100);
  EXPECT_EQ(bottom(v), 100);
  // setCenterX(0) puts x at 0 - 40 / 2 = -20.
  setCenterX(v, 0);
  EXPECT_EQ(v.frame(), gfx::Rect(-20, 70, 40, 30));
  // Only the height changes; the origin stays at -20,70.
  setHeight(v, 5);
  EXPECT_EQ(v.frame(), gfx::Rect(-20, 70, 40, 5));
}

TEST(ViewAddition, RemoveAllSubviewsClearsImagesAndLeavesAnEmptyViewAlone) {
  auto parent = std::make_shared<ui::View>();
  // An empty parent must come through the call untouched.
  removeAllSubviews(*parent);
  EXPECT_TRUE(parent->subviews().empty());

  auto image = std::make_shared<ui::ImageView>(gfx::Image::fromPixels(2, 2, 1, std::vector<uint32_t>(4, 0xFF000000)));
  auto label = std::make_shared<ui::Label>();
  parent->addSubview(image);
  parent->addSubview(label);
  removeAllSubviews(*parent);
  EXPECT_TRUE(parent->subviews().empty());
  // Removal also clears each image view's image and detaches every subview, not only the parent's
  // list.
  EXPECT_EQ(image->image(), nullptr);
  EXPECT_EQ(image->superview(), nullptr);
}

TEST(ViewAddition, ActivityIndicatorComesAndGoesByItsTag) {
  auto v = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 80});
  removeCustomActivityIndicator(*v);   // nothing there: nothing happens
  EXPECT_TRUE(v->subviews().empty());

  v->setTag(5);
  addCustomActivityIndicator(*v);
  auto indicator = std::dynamic_pointer_cast<ui::ActivityIndicator>(v->viewWithTag(kActivityIndicatorTag));
  ASSERT_TRUE(indicator);
  EXPECT_TRUE(indicator->isAnimating());
  EXPECT_EQ(indicator->style(), ui::ActivityIndicatorStyle::WhiteLarge);
  // A 100 by 80 frame has its centre at 50,40, and the indicator is placed there.
  EXPECT_EQ(indicator->center().x, 50);   // the view's own centre value, as given
  EXPECT_EQ(indicator->center().y, 40);
  removeCustomActivityIndicator(*v);
  EXPECT_TRUE(v->subviews().empty());
  // Removing the indicator also stops its animation.
  EXPECT_FALSE(indicator->isAnimating());
}

TEST(ViewAddition, FindViewRecursivelyDescendsStopsOrFindsNothing) {
  auto root = std::make_shared<ui::View>();
  // With no subviews the predicate is never called, and the result is null.
  EXPECT_EQ(findViewRecursively(*root, [](const std::shared_ptr<ui::View>&, bool&) { return true; }), nullptr);

  auto a = std::make_shared<ui::View>();
  auto b = std::make_shared<ui::View>();
  auto inner = std::make_shared<ui::View>();
  a->setTag(1);
  b->setTag(2);
  inner->setTag(3);
  root->addSubview(a);
  root->addSubview(b);
  b->addSubview(inner);

  // Stop on the tag: the subview itself is the result.
  auto byStop = [](int tag) {
    // Returning false never asks for a descent; setting stop makes the current subview the result.
    return [tag](const std::shared_ptr<ui::View>& v, bool& stop) {
      stop = v->tag() == tag;
      return false;
    };
  };
  EXPECT_EQ(findViewRecursively(*root, byStop(2)), b);
  // inner lies only under b, and no predicate here asks to descend, so it is never seen.
  EXPECT_EQ(findViewRecursively(*root, byStop(3)), nullptr);   // not a direct subview, never descended into

  // Descending into `a` (no subviews) ends the search with nothing, although `b` would match.
  auto descendIntoA = [](const std::shared_ptr<ui::View>& v, bool& stop) {
    if (v->tag() == 2) stop = true;
    return v->tag() == 1;
  };
  EXPECT_EQ(findViewRecursively(*root, descendIntoA), nullptr);

  // Descending into `b` finds `inner` there.
  auto descendIntoB = [](const std::shared_ptr<ui::View>& v, bool& stop) {
    stop = v->tag() == 3;
    return v->tag() == 2;
  };
  // b is descended into, and inner's tag 3 sets stop there.
  EXPECT_EQ(findViewRecursively(*root, descendIntoB), inner);
}

TEST(ViewAddition, ShakeIsATenStepKeyFrameAnimationAroundTheCentre) {
  ui::View v({0, 0, 40, 20});
  shake(v);
  const ui::KeyframeAnimation* anim = v.layer().animationForKey("TextAnim");
  ASSERT_TRUE(anim);
  EXPECT_DOUBLE_EQ(anim->duration, 0.5);
  // The view's centre x is 20. The values swing 5 points either side of it, starting and ending at
  // 20, while y stays at the centre's 10.
  const float xs[] = {20, 15, 25, 20, 15, 25, 20, 15, 25, 20};
  ASSERT_EQ(anim->values.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(anim->values[i].x, xs[i]) << i;
    EXPECT_EQ(anim->values[i].y, 10) << i;
    // Key times are evenly spaced, from 0.1 through 1.0.
    EXPECT_DOUBLE_EQ(anim->keyTimes[i], (i + 1) / 10.0) << i;
  }
  // The animation leaves the view's own centre where it was.
  EXPECT_EQ(v.center().x, 20);
}

TEST(NavigationItemAddition, EveryTitleIsACentredLabelEvenAnEmptyOne) {
  ui::NavigationItem item;
  // An absent title still gets a label, whose text is empty.
  NavigationItemAddition::setTitle(item, std::nullopt);
  auto empty = std::dynamic_pointer_cast<ui::Label>(item.titleView());
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->text(), "");

  NavigationItemAddition::setTitle(item, std::string("关于我们"));
  auto label = std::dynamic_pointer_cast<ui::Label>(item.titleView());
  ASSERT_TRUE(label);
  // Each call builds a new label rather than reusing the old one.
  EXPECT_NE(label, empty);
  EXPECT_EQ(label->text(), "关于我们");
  EXPECT_EQ(label->font(), gfx::Font::boldSystemFont(20));
  EXPECT_EQ(label->textColor(), gfx::Color::white());
  EXPECT_EQ(label->textAlignment(), gfx::TextAlign::Center);
  // The label is shrunk to its text, so it is narrower than the 320-point screen.
  EXPECT_LT(label->frame().width(), 320);   // shrunk to its text
}
