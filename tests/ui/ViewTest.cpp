/*
 * Tests of the view layer on the shared fixture: hit testing, point conversion through frames and
 * scrolled bounds, autoresizing, subview order and tags, the weak link to a superview, touch
 * delivery through a window to recognizers, buttons and switches, button state fallback, label
 * measuring and the view-tree dump. Most tests build free-standing views; the two that need touch
 * routing or window coordinates put them in a key window from makeWindow. Label sizes are checked
 * against an independent Pango layout computed in this file, so the toolkit's own text measuring
 * is not trusted to check itself.
 */
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Switch.h"
#include "ui/View.h"
#include "ui/ViewDump.h"

using namespace ui;
using uitest::expectRect;

namespace {

// Adds nothing to UiTest; the tests here get its manual clock, tall screen and teardown under
// their own fixture name.
class ViewTest : public uitest::UiTest {};

// One line of `text` as Pango lays it out by itself, in whole points: the families named, the
// size absolute at 72 dots an inch, metrics unhinted. Computed apart from the toolkit's own
// measuring so that a fault there shows.
gfx::Size pangoLine(const char* text, float size, bool bold) {
  // A fresh font map and context, so this measurement shares no cache or settings with the
  // toolkit's; each object made here is released before returning.
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(map);
  // At 72 dots an inch one point is one device unit, so the extents below come out directly in
  // points.
  pango_cairo_context_set_resolution(context, 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  PangoLayout* layout = pango_layout_new(context);
  // Two families in one description: the second covers the Chinese characters in the label cases
  // that the first lacks.
  PangoFontDescription* desc = pango_font_description_from_string("Liberation Sans,WenQuanYi Micro Hei");
  // The absolute size is in device units times PANGO_SCALE; at resolution 72 a 20-point font asks
  // for 20 * 1024 units.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, text, -1);
  PangoRectangle logical;
  // The logical rectangle (advance width and line height), not the ink rectangle, is what a fitted
  // label frame is compared with.
  pango_layout_get_extents(layout, nullptr, &logical);
  pango_font_description_free(desc);
  g_object_unref(layout);
  g_object_unref(context);
  g_object_unref(map);
  // Pango units back to points, rounded up: a logical width of 51,300 units is 50.1 points and
  // becomes 51.
  return {std::ceil(float(logical.width) / PANGO_SCALE), std::ceil(float(logical.height) / PANGO_SCALE)};
}

// Later siblings are in front: front was added after back, so at (70, 70), inside both, the search
// must take front; hidden and non-interactive views drop out together with their subtrees.
TEST_F(ViewTest, HitTestingTakesTheFrontmostInteractiveView) {
  auto root = std::make_shared<View>(gfx::Rect(0, 0, 320, 480));
  auto back = std::make_shared<View>(gfx::Rect(10, 10, 100, 100));
  auto front = std::make_shared<View>(gfx::Rect(50, 50, 100, 100));
  auto inner = std::make_shared<View>(gfx::Rect(5, 5, 10, 10));
  root->addSubview(back);
  root->addSubview(front);
  front->addSubview(inner);

  EXPECT_EQ(root->hitTest({70, 70}), front);        // overlap: front wins
  EXPECT_EQ(root->hitTest({20, 20}), back);
  EXPECT_EQ(root->hitTest({57, 57}), inner);        // (5,5) inside front
  EXPECT_EQ(root->hitTest({400, 10}), nullptr);     // outside the root
  front->setHidden(true);
  EXPECT_EQ(root->hitTest({70, 70}), back);
  front->setHidden(false);
  front->setUserInteractionEnabled(false);
  EXPECT_EQ(root->hitTest({57, 57}), back);   // its subtree goes with it
  // Labels and image views do not take touches unless asked.
  auto label = std::make_shared<Label>(gfx::Rect(200, 200, 50, 20));
  root->addSubview(label);
  // The label covers (210, 205) but does not take touches, so the hit falls through to root
  // itself, the deepest view there that does.
  EXPECT_EQ(root->hitTest({210, 205}), root);
  label->setUserInteractionEnabled(true);
  EXPECT_EQ(root->hitTest({210, 205}), label);
  // A subview sticking out of its parent is not hit outside the parent.
  auto outside = std::make_shared<View>(gfx::Rect(90, 0, 50, 10));
  back->addSubview(outside);
  // outside spans x 100..150 and y 10..20 in root points (back's origin 10 plus 90), so (135, 15)
  // lies in it but beyond back's right edge at 110; back is not hit there, so its children are not
  // searched.
  EXPECT_EQ(root->hitTest({135, 15}), root);
}

TEST_F(ViewTest, ConvertsPointsThroughFramesAndBoundsOrigins) {
  auto root = std::make_shared<View>(gfx::Rect(0, 0, 320, 480));
  auto a = std::make_shared<ScrollView>(gfx::Rect(10, 20, 200, 200));
  a->setContentSize({200, 1000});
  auto b = std::make_shared<View>(gfx::Rect(5, 7, 50, 50));
  root->addSubview(a);
  a->addSubview(b);
  gfx::Point inRoot = b->convertPointTo({1, 1}, root.get());
  // b's (1, 1) plus b's origin (5, 7) plus a's origin (10, 20) gives (16, 28) while a's bounds
  // origin is still zero.
  EXPECT_EQ(inRoot, (gfx::Point{16, 28}));
  EXPECT_EQ(b->convertPoint({16, 28}, root.get()), (gfx::Point{1, 1}));
  // The second argument is the view the rectangle comes from: b's (0, 0) sits at (5, 7) in a.
  EXPECT_EQ(a->convertRect({0, 0, 4, 4}, b.get()), gfx::Rect(5, 7, 4, 4));
  a->setContentOffset({0, 100});   // a moved bounds origin shifts the children up
  EXPECT_EQ(a->bounds(), gfx::Rect(0, 100, 200, 200));
  // With a's bounds origin at (0, 100), b's (0, 0) lands at 10 + 5 = 15 across and 20 + 7 - 100 =
  // -73 down in root.
  EXPECT_EQ(b->convertPointTo({0, 0}, root.get()), (gfx::Point{15, -73}));
}

TEST_F(ViewTest, AutoresizingFollowsTheMaskOnlyWhenTheSizeChanges) {
  auto parent = std::make_shared<View>(gfx::Rect(0, 0, 320, 480));
  auto flex = std::make_shared<View>(gfx::Rect(10, 10, 300, 100));
  flex->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  auto pinnedBottom = std::make_shared<View>(gfx::Rect(0, 430, 320, 50));
  pinnedBottom->setAutoresizingMask(Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleWidth);
  auto fixed = std::make_shared<View>(gfx::Rect(20, 20, 40, 40));
  parent->addSubview(flex);
  parent->addSubview(pinnedBottom);
  parent->addSubview(fixed);

  parent->setFrame({0, 20, 320, 480});   // moved, same size: nothing is resized
  expectRect(flex->frame(), 10, 10, 300, 100);
  parent->setFrame({0, 0, 320, 568});
  // The parent grew 88 points taller and no wider; flex has no flexible margins, so its height
  // takes all of it: 100 + 88 = 188.
  expectRect(flex->frame(), 10, 10, 300, 188);
  // A flexible top margin takes the 88 instead: 430 + 88 = 518, which keeps the view on the bottom
  // edge.
  expectRect(pinnedBottom->frame(), 0, 518, 320, 50);
  expectRect(fixed->frame(), 20, 20, 40, 40);

  // With autoresizing switched off, shrinking back to 480 leaves flex at its grown 188.
  parent->setAutoresizesSubviews(false);
  parent->setFrame({0, 0, 320, 480});
  expectRect(flex->frame(), 10, 10, 300, 188);
}

TEST_F(ViewTest, SubviewOrderTagsAndRemoval) {
  auto root = std::make_shared<View>();
  auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
  root->addSubview(a);
  root->addSubview(b);
  // Index 0 is the back of the order, so c goes behind a and b.
  root->insertSubview(c, 0);
  ASSERT_EQ(root->subviews().size(), 3u);
  EXPECT_EQ(root->subviews()[0], c);
  root->bringSubviewToFront(c.get());
  EXPECT_EQ(root->subviews().back(), c);
  root->addSubview(a);   // re-adding moves it to the front, no duplicate
  EXPECT_EQ(root->subviews().size(), 3u);
  EXPECT_EQ(root->subviews().back(), a);

  b->setTag(10009);
  auto deep = std::make_shared<View>();
  deep->setTag(7);
  b->addSubview(deep);
  // The tag search goes down the whole subtree, reaching b's child, and returns nullptr for a tag
  // no view has.
  EXPECT_EQ(root->viewWithTag(10009), b);
  EXPECT_EQ(root->viewWithTag(7), deep);
  EXPECT_EQ(root->viewWithTag(99), nullptr);

  b->removeFromSuperview();
  EXPECT_EQ(b->superview(), nullptr);
  // After removal deep is no longer reachable from root, yet it keeps b as its parent: removal
  // detaches only the view removed.
  EXPECT_EQ(root->viewWithTag(7), nullptr);
  EXPECT_EQ(deep->superview(), b);
}

// A child holds its parent weakly: once the block's last shared pointer to the parent goes, both
// accessors report null rather than a dangling parent.
TEST_F(ViewTest, SuperviewIsNotOwned) {
  auto child = std::make_shared<View>();
  {
    auto parent = std::make_shared<View>();
    parent->addSubview(child);
    EXPECT_EQ(child->superview(), parent);
  }
  EXPECT_EQ(child->superview(), nullptr);
  EXPECT_EQ(child->superviewPtr(), nullptr);
}

// Touches are fed to the window, which routes each to the view under the point: the image view at
// the top, the button at (10, 200) and the switch at (200, 200).
TEST_F(ViewTest, TapsReachButtonsAndRecognizersThroughTheWindow) {
  auto window = makeWindow();
  auto page = std::make_shared<ImageView>(gfx::Rect(0, 0, 320, 135));
  page->setUserInteractionEnabled(true);
  int taps = 0;
  page->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&] { ++taps; }));
  auto button = std::make_shared<Button>(gfx::Rect(10, 200, 100, 40));
  int clicks = 0;
  bool highlightedWhileDown = false;
  button->addTarget([&] { ++clicks; }, ControlEvent::TouchUpInside);
  // Zero width and height here; the tap at (210, 210) below still has to reach it, so the switch
  // must take a size of its own.
  auto sw = std::make_shared<Switch>(gfx::Rect(200, 200, 0, 0));
  bool switched = false;
  // The callback receives the control and reads the switch's state, so switched records the value
  // at the moment the event fired.
  sw->addTarget([&](Control& c) { switched = static_cast<Switch&>(c).isOn(); }, ControlEvent::ValueChanged);
  window->addSubview(page);
  window->addSubview(button);
  window->addSubview(sw);

  window->touchDown({50, 50});
  // Moved by (2, 1) between down and up, within the tap's tolerance, so this still counts as one
  // tap.
  window->touchUp({52, 51});
  EXPECT_EQ(taps, 1);
  window->touchDown({50, 50});
  window->touchMoved({50, 90});   // moved too far: not a tap
  window->touchUp({50, 90});
  EXPECT_EQ(taps, 1);

  window->touchDown({20, 210});
  // Read between down and up, because the highlight must be on during the touch and gone after it.
  highlightedWhileDown = button->isHighlighted();
  window->touchUp({20, 210});
  EXPECT_TRUE(highlightedWhileDown);
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(clicks, 1);
  window->touchDown({20, 210});
  window->touchMoved({300, 450});   // dragged far outside: no click
  window->touchUp({300, 450});
  EXPECT_EQ(clicks, 1);
  // A disabled button sends no action for a full tap at the same point.
  button->setEnabled(false);
  window->touchDown({20, 210});
  window->touchUp({20, 210});
  EXPECT_EQ(clicks, 1);

  window->touchDown({210, 210});
  window->touchUp({210, 210});
  EXPECT_TRUE(switched);
  EXPECT_TRUE(sw->isOn());
}

// Per-state title and color: a state without its own value uses the normal one, so the highlighted
// color is black and the disabled title is Go, and the title label is kept in step with the
// current title.
TEST_F(ViewTest, ButtonStatesFallBackToNormal) {
  auto b = std::make_shared<Button>(gfx::Rect(0, 0, 80, 30));
  b->setTitle("Go");
  b->setTitleColor(gfx::Color::black());
  b->setTitle("Going", ControlState::Highlighted);
  EXPECT_EQ(b->currentTitle(), "Go");
  b->setHighlighted(true);
  EXPECT_EQ(b->currentTitle(), "Going");
  EXPECT_EQ(b->currentTitleColor(), gfx::Color::black());   // falls back to normal
  b->setHighlighted(false);
  b->setEnabled(false);
  EXPECT_EQ(b->currentTitle(), "Go");
  EXPECT_EQ(b->titleLabel().text(), "Go");
}

TEST_F(ViewTest, LabelSizeToFitMeasuresItsText) {
  struct Case {
    const char* text;
    float size;
    bool bold;
  };
  // One bold title and one regular line mixing Chinese, Latin, digits and punctuation, so both the
  // fallback family and the weight are exercised.
  const Case cases[] = {{"标题 Title", 20, true}, {"今天的新闻 News of the day, 浏览 : 128", 15, false}};
  auto label = std::make_shared<Label>(gfx::Rect(0, 0, 320, 44));
  for (const Case& c : cases) {
    // Names the failing case in the output, since both cases go through the same assertions.
    SCOPED_TRACE(c.text);
    label->setFont(c.bold ? gfx::Font::boldSystemFont(c.size) : gfx::Font::systemFont(c.size));
    label->setText(c.text);
    label->sizeToFit();
    const gfx::Size expected = pangoLine(c.text, c.size, c.bold);
    // Guards against both measurements agreeing only because both came out near zero.
    EXPECT_GT(expected.width, 50);
    // pangoLine rounds up to whole points, so the label's fitted frame must come out as the same
    // whole numbers to pass.
    EXPECT_FLOAT_EQ(label->frame().width(), expected.width);
    EXPECT_FLOAT_EQ(label->frame().height(), expected.height);
  }
  // Empty text fits to zero by zero rather than to one empty line's height.
  label->setText("");
  label->sizeToFit();
  EXPECT_EQ(label->frame().size, (gfx::Size{0, 0}));
}

TEST_F(ViewTest, DumpInheritsOwnersAndReportsWindowFrames) {
  auto window = makeWindow();
  auto screen = std::make_shared<View>(gfx::Rect(0, 20, 320, 548));
  // The owner is set on the container only; the label is expected to inherit it in the dump.
  screen->setOwner("TNMainViewController");
  auto label = std::make_shared<Label>(gfx::Rect(10, 30, 100, 20));
  label->setText("hello");
  label->setOutletName("itemTitle");
  screen->addSubview(label);
  window->addSubview(screen);

  base::Value dump = dumpViewTree(*window);
  const base::Value& screenNode = dump["subviews"][0];
  EXPECT_EQ(screenNode["owner"].asString(), "TNMainViewController");
  const base::Value& labelNode = screenNode["subviews"][0];
  EXPECT_EQ(labelNode["class"].asString(), "Label");
  EXPECT_EQ(labelNode["owner"].asString(), "TNMainViewController");
  EXPECT_EQ(labelNode["outlet"].asString(), "itemTitle");
  EXPECT_EQ(labelNode["text"].asString(), "hello");
  EXPECT_EQ(labelNode["frame"][1].asDouble(), 50);   // 20 + 30 in window points
  // Colors are written as RGBA hex; this label has no color set, so it dumps as opaque black.
  EXPECT_EQ(labelNode["textColor"].asString(), "#000000FF");
  // The window has no owner, so its node holds null rather than an inherited value or an empty
  // string.
  EXPECT_TRUE(dump["owner"].isNull());
  EXPECT_EQ(findViewShowingText(*window, "hello"), label.get());
  // A hidden view no longer counts as showing its text.
  label->setHidden(true);
  EXPECT_EQ(findViewShowingText(*window, "hello"), nullptr);
}

}  // namespace
