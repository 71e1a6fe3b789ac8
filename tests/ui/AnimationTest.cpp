/*
 * Tests the animation model. A setter called inside animate() changes the model value at once,
 * while the presentation value follows a test clock that run() and idle() advance. The tests cover
 * the midpoint of an animation, a start delay, restarting from the value on screen, a change made
 * outside any animation, a zero-duration completion, scroll view offset and inset, and a keyframe
 * animation added to a layer under a key, which moves only the presentation.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Animation.h"
#include "ui/ScrollView.h"
#include "ui/ViewDump.h"

using namespace ui;
using uitest::expectRect;

namespace {

class AnimationTest : public uitest::UiTest {};

TEST_F(AnimationTest, ModelChangesAtOncePresentationFollowsTheClock) {
  auto window = makeWindow();
  auto v = std::make_shared<View>(gfx::Rect(0, 0, 100, 100));
  window->addSubview(v);
  double finishedAt = -1;
  double start = now();
  // Changes made inside the block become the animation's targets; the second lambda is the
  // completion.
  animate(0.2, [&] {
    v->setFrame({100, 0, 100, 100});
    v->setAlpha(0);
  }, [&](bool finished) {
    EXPECT_TRUE(finished);
    finishedAt = now();
  });
  expectRect(v->frame(), 100, 0, 100, 100);   // model at once
  EXPECT_EQ(v->alpha(), 0);
  // The presentation stays at the old frame until the clock moves.
  expectRect(v->presentationFrame(), 0, 0, 100, 100);

  // 0.1 s into a 0.2 s animation; the 20 to 80 bounds accept any easing curve instead of requiring
  // exactly 50.
  run(0.1);
  float midX = v->presentationFrame().x();
  EXPECT_GT(midX, 20);
  EXPECT_LT(midX, 80);
  EXPECT_GT(v->presentationAlpha(), 0.2f);
  EXPECT_LT(finishedAt, 0);
  // The dump shows where it is drawn now.
  EXPECT_NEAR(dumpViewTree(*window)["subviews"][0]["frame"][0].asDouble(), midX, 0.01);

  run(0.15);
  expectRect(v->presentationFrame(), 100, 0, 100, 100);
  EXPECT_EQ(v->presentationAlpha(), 0);
  ASSERT_GE(finishedAt, 0);
  // The completion fires on the first frame tick at or after 0.2 s, so it lands within one 1/60 s
  // frame of the end.
  EXPECT_NEAR(finishedAt - start, 0.2, 1.0 / 60 + 1e-6);   // at the first frame after the end
}

TEST_F(AnimationTest, DelayHoldsTheOldValueAndCompletionWaitsForIt) {
  auto v = std::make_shared<View>(gfx::Rect(0, 0, 10, 10));
  bool done = false;
  // Duration 0.3 and delay 0.5 give movement from 0.5 s to 0.8 s: still at 0 at 0.4 s, moving at
  // 0.7 s, done at 0.9 s. Centre x 105 on a 10-wide view gives x = 100.
  animate(0.3, 0.5, [&] { v->setCenter({105, 5}); }, [&](bool) { done = true; });
  run(0.4);
  EXPECT_EQ(v->presentationFrame().x(), 0);
  run(0.3);
  EXPECT_FALSE(done);
  EXPECT_GT(v->presentationFrame().x(), 0);
  run(0.2);
  EXPECT_TRUE(done);
  EXPECT_EQ(v->presentationFrame().x(), 100);
}

TEST_F(AnimationTest, ANewAnimationStartsFromWhereTheViewIsShown) {
  auto v = std::make_shared<View>(gfx::Rect(0, 0, 10, 10));
  animate(0.2, [&] { v->setFrame({200, 0, 10, 10}); });
  run(0.1);
  float shown = v->presentationFrame().x();
  // The second animation begins at the shown x, about halfway, rather than jumping to 200.
  animate(0.2, [&] { v->setFrame({0, 0, 10, 10}); });
  EXPECT_NEAR(v->presentationFrame().x(), shown, 0.01);
  // A change outside an animation jumps and drops the running animation.
  v->setFrame({50, 0, 10, 10});
  EXPECT_EQ(v->presentationFrame().x(), 50);
  idle();
  EXPECT_EQ(v->presentationFrame().x(), 50);
}

TEST_F(AnimationTest, CompletionOfAnEmptyAnimationRunsOnALaterPass) {
  int calls = 0;
  // A zero-duration animation with an empty block defers its completion to the next idle pass
  // instead of calling it inside animate().
  animate(0, [] {}, [&](bool) { ++calls; });
  EXPECT_EQ(calls, 0);
  idle();
  EXPECT_EQ(calls, 1);
}

TEST_F(AnimationTest, ScrollOffsetAndInsetsAnimate) {
  auto sv = std::make_shared<ScrollView>(gfx::Rect(0, 0, 320, 400));
  sv->setContentSize({320, 2000});
  animate(0.1, [&] {
    sv->setContentOffset({0, 300});
    sv->setContentInset({0, 0, 60, 0});
  });
  EXPECT_EQ(sv->contentOffset().y, 300);
  EXPECT_EQ(sv->contentInset().bottom, 60);
  // The presentation offset and inset still hold their old values of 0.
  EXPECT_EQ(sv->presentationContentOffset().y, 0);
  EXPECT_EQ(sv->presentationContentInset().bottom, 0);
  idle();
  EXPECT_EQ(sv->presentationContentOffset().y, 300);
  EXPECT_EQ(sv->presentationContentInset().bottom, 60);
}

TEST_F(AnimationTest, ShakeMovesThePresentationNotTheModel) {
  auto window = makeWindow();
  auto v = std::make_shared<View>(gfx::Rect(100, 100, 20, 20));   // centre (110, 110)
  window->addSubview(v);
  // Ten keyframes at key times 0.1 to 1.0 over 0.5 s; i % 3 picks the x values 110, 105, 115 and
  // repeats.
  KeyframeAnimation shake;
  shake.duration = 0.5;
  for (int i = 0; i < 10; ++i) {
    float dx = i % 3 == 1 ? -5.0f : i % 3 == 2 ? 5.0f : 0.0f;
    shake.values.push_back({110 + dx, 110});
    shake.keyTimes.push_back(0.1 * (i + 1));
  }
  v->layer().addAnimation(shake, "TextAnim");
  const double t0 = now();
  const auto* anim = v->layer().animationForKey("TextAnim");
  ASSERT_NE(anim, nullptr);
  struct Case {
    double fraction;
    float x;
  } cases[] = {{0.02, 110}, {0.1, 110}, {0.15, 107.5f}, {0.2, 105}, {0.25, 110}, {0.3, 115}, {0.95, 112.5f}};
  for (const auto& c : cases) {
    auto p = anim->valueAt(t0 + c.fraction * 0.5);
    ASSERT_TRUE(p.has_value()) << c.fraction;
    EXPECT_NEAR(p->x, c.x, 0.01) << c.fraction;
  }
  // At fraction 1 the animation has ended and yields no value.
  EXPECT_FALSE(anim->valueAt(t0 + 0.5).has_value());

  // 0.1 s of 0.5 s is fraction 0.2, so the centre is at x 105 and the frame's left edge at 95; the
  // 0.6 tolerance allows for frame ticks.
  run(0.1);   // fraction 0.2: at x - 5
  EXPECT_NEAR(v->presentationFrameInWindow().x(), 95, 0.6);
  EXPECT_EQ(v->center(), (gfx::Point{110, 110}));
  idle();
  EXPECT_EQ(v->presentationFrameInWindow().x(), 100);
  // A finished keyframe animation is removed from the layer.
  EXPECT_EQ(v->layer().animationForKey("TextAnim"), nullptr);
}

}  // namespace
