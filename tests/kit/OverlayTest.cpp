/*
 * Exercises the progress HUD and the toast against a key window whose run loop is on the fixture's
 * manual clock, so fades move only when runFor advances time. The HUD test shows a HUD and checks
 * its layout against the window. It lets the fade-in finish, then hides HUDs in bulk, animated and
 * not, and counts what each call removed. The toast test posts two messages and checks how they
 * stack and look, then steps the clock past the show period and the fade until both are gone.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "kit/ProgressHud.h"
#include "kit/Toast.h"

namespace kit {
namespace {

class OverlayTest : public testing::UiFixture {
protected:
  // Showing a plain root controller makes window_ key and visible before each test; the toast's
  // default host is that key window.
  void SetUp() override {
    UiFixture::SetUp();
    show(std::make_shared<ui::ViewController>());
  }
};

TEST_F(OverlayTest, HudShowsCentredOverTheWindowAndFadesOut) {
  // Null guards: showing on no view yields no HUD, and hiding on no view reports zero removed.
  EXPECT_EQ(ProgressHud::showHUDAddedTo(nullptr, true), nullptr);
  EXPECT_EQ(ProgressHud::hideAllHUDsForView(nullptr, true), 0);

  auto hud = ProgressHud::showHUDAddedTo(window_, true);
  ASSERT_TRUE(hud);
  EXPECT_TRUE(ProgressHud::isAnyShown());
  EXPECT_EQ(ProgressHud::allHUDsForView(window_).size(), 1u);
  EXPECT_EQ(hud->frame(), window_->bounds());   // it takes the window's touches
  // Geometry is read from presentation frames in window coordinates, so it reflects what is on
  // screen even while the fade-in runs.
  gfx::Rect plate = hud->plate()->presentationFrameInWindow();
  EXPECT_EQ(plate.center(), window_->bounds().center());
  gfx::Rect spinner = hud->spinner()->presentationFrameInWindow();
  // The spinner sits kMargin in from the plate's left edge and kMargin up from its bottom edge.
  EXPECT_FLOAT_EQ(spinner.x() - plate.x(), ProgressHud::kMargin);
  EXPECT_FLOAT_EQ(plate.maxY() - spinner.maxY(), ProgressHud::kMargin);
  EXPECT_TRUE(hud->spinner()->isAnimating());
  EXPECT_EQ(hud->plate()->backgroundColor()->a, ProgressHud::kPlateOpacity);
  EXPECT_LT(hud->presentationAlpha(), 0.5f);   // fading in
  // The extra 0.02 s carries the clock just past the fade's end, so the alpha has settled at
  // exactly 1.
  runFor(ProgressHud::kFadeSeconds + 0.02);
  EXPECT_FLOAT_EQ(hud->presentationAlpha(), 1);

  auto second = ProgressHud::showHUDAddedTo(window_, false);
  // The count includes the second HUD, which was shown without animation. HUDs stop being listed
  // as soon as hiding starts, so a repeat call returns 0 while the first is still attached and
  // fading.
  EXPECT_EQ(ProgressHud::hideAllHUDsForView(window_, true), 2);
  EXPECT_FALSE(ProgressHud::isAnyShown());
  EXPECT_TRUE(ProgressHud::allHUDsForView(window_).empty());
  EXPECT_EQ(ProgressHud::hideAllHUDsForView(window_, true), 0);   // already going
  EXPECT_EQ(hud->superview(), window_);                            // still fading
  runFor(ProgressHud::kFadeSeconds + 0.02);
  EXPECT_EQ(hud->superview(), nullptr);
  EXPECT_EQ(second->superview(), nullptr);

  auto third = ProgressHud::showHUDAddedTo(window_, false);
  // Without animation the HUD leaves its superview inside the call, with no runFor needed.
  EXPECT_EQ(ProgressHud::hideAllHUDsForView(window_, false), 1);
  EXPECT_EQ(third->superview(), nullptr);
}

TEST_F(OverlayTest, ToastsStackCentredAndLeaveAfterTwoSecondsAndAFade) {
  // An empty message is refused and yields no toast.
  EXPECT_EQ(Toast::show(""), nullptr);
  auto first = Toast::show("Saved");
  auto second = Toast::show(std::string(400, 'w') + " long text that wraps");
  ASSERT_TRUE(first && second);
  // visibleTexts lists the messages in the order they were posted.
  EXPECT_EQ(Toast::visibleTexts(), (std::vector<std::string>{"Saved", std::string(400, 'w') + " long text that wraps"}));
  EXPECT_EQ(first->superview(), window_);   // over the key window by default
  EXPECT_EQ(first->frame().center(), window_->bounds().center());
  // The second toast stacks below the first rather than overlapping it.
  EXPECT_GE(second->frame().minY(), first->frame().maxY());
  EXPECT_FLOAT_EQ(second->frame().midX(), window_->bounds().midX());
  // Text within 280 x 60 plus a 5-point margin; Helvetica 16, white on black 0.7.
  for (const auto& t : {first, second}) {
    // Both width and height stay within the text limits plus a kMargin on each side, even for the
    // 400-character message.
    EXPECT_LE(t->frame().width(), Toast::kMaxTextWidth + 2 * Toast::kMargin);
    EXPECT_LE(t->frame().height(), Toast::kMaxTextHeight + 2 * Toast::kMargin);
    EXPECT_EQ(t->label()->frame().origin, (gfx::Point{Toast::kMargin, Toast::kMargin}));
  }
  EXPECT_GT(second->label()->frame().height(), first->label()->frame().height());   // wrapped
  EXPECT_EQ(first->label()->font().size, 16);
  EXPECT_EQ(first->label()->textColor(), gfx::Color::white());
  EXPECT_FLOAT_EQ(first->backgroundColor()->a, Toast::kPlateAlpha);
  // Touches go through to what is below.
  EXPECT_NE(window_->hitTest(first->frame().center()), first);

  // Stopping 0.05 s short of kShowSeconds and then adding 0.1 s brackets the moment the fade
  // begins.
  runFor(Toast::kShowSeconds - 0.05);
  EXPECT_EQ(Toast::visibleTexts().size(), 2u);
  EXPECT_FLOAT_EQ(first->presentationAlpha(), 1);
  runFor(0.1);
  EXPECT_LT(first->presentationAlpha(), 1);   // fading
  runFor(Toast::kFadeSeconds);
  EXPECT_TRUE(Toast::visibleTexts().empty());
  EXPECT_EQ(first->superview(), nullptr);
}

}  // namespace
}  // namespace kit
