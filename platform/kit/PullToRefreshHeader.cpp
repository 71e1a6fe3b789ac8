/*
 * Runs the header's Normal, Pulling and Loading states from scroll callbacks the owner forwards.
 * While the user drags, scrollViewDidScroll switches between Normal and Pulling by comparing the
 * offset with kTriggerDistance. While Loading, it instead sets the top inset to follow the pull.
 * scrollViewDidEndDragging starts a refresh when released far enough down.
 * dataSourceDidFinishedLoading animates the inset back to zero and returns to Normal, which also
 * redraws the date. The delegate is held weakly: when it is gone, the header reads as not loading
 * and the date as never.
 */
#include "PullToRefreshHeader.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "base/Log.h"
#include "ui/Animation.h"

namespace kit {
namespace {

const gfx::Color kTextColor = gfx::Color::fromHex(0x576C89);

std::shared_ptr<ui::Label> makeLabel(gfx::Rect frame, gfx::Font font) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  label->setFont(std::move(font));
  label->setTextColor(kTextColor);
  label->setShadowColor(gfx::Color::fromWhite(0.9f));
  label->setShadowOffset({0, 1});
  label->setTextAlignment(gfx::TextAlign::Center);
  return label;
}

}  // namespace

PullToRefreshHeader::PullToRefreshHeader(gfx::Rect frame) : ui::View(frame) {
  float w = frame.width(), h = frame.height();
  setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  setBackgroundColor(gfx::Color::fromHex(0xE2E7ED));
  // Every subview is placed from the header's bottom edge, because the header sits above the
  // content and only its bottom shows first.
  lastUpdatedLabel_ = makeLabel({0, h - 30, w, 20}, gfx::Font::systemFont(12));
  statusLabel_ = makeLabel({0, h - 48, w, 20}, gfx::Font::boldSystemFont(13));
  arrow_ = std::make_shared<ui::Label>(gfx::Rect(25, h - 65, 30, 55));
  arrow_->setFont(gfx::Font::boldSystemFont(30));
  arrow_->setTextColor(kTextColor);
  arrow_->setTextAlignment(gfx::TextAlign::Center);
  spinner_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
  spinner_->setFrame({25, h - 38, 20, 20});
  for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{lastUpdatedLabel_, statusLabel_, arrow_, spinner_})
    addSubview(v);
  // Entering Normal fills in the status text, the down arrow and the date label from the start.
  setState(State::Normal);
}

bool PullToRefreshHeader::delegateIsLoading() {
  auto d = delegate();
  return d && d->refreshHeaderDataSourceIsLoading(*this);
}

void PullToRefreshHeader::refreshLastUpdatedDate() {
  auto d = delegate();
  // With no delegate, or no date from it, the label reads "never".
  auto when = d ? d->refreshHeaderDataSourceLastUpdated(*this) : std::nullopt;
  if (!when) {
    lastUpdatedLabel_->setText(base::localizedString("Last Updated: never"));
    return;
  }
  std::time_t t = std::chrono::system_clock::to_time_t(*when);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  // Uses local time as month/day/year with a 12-hour clock.
  std::strftime(text, sizeof text, "%m/%d/%Y %I:%M %p", &local);
  lastUpdatedLabel_->setText(fmt::format("{} {}", base::localizedString("Last Updated:"), text));
}

void PullToRefreshHeader::setState(State s) {
  switch (s) {
    case State::Pulling:
      statusLabel_->setText(base::localizedString("Release to refresh..."));
      // Pulling is entered only from Normal, where the arrow is already visible and the spinner
      // stopped, so only the text and arrow change.
      arrow_->setText("\u2191");
      break;
    case State::Normal:
      statusLabel_->setText(base::localizedString("Pull down to refresh..."));
      arrow_->setText("\u2193");
      arrow_->setHidden(false);
      spinner_->stopAnimating();
      // Every return to Normal rereads the date, so the time of a refresh that just finished
      // appears.
      refreshLastUpdatedDate();
      break;
    case State::Loading:
      statusLabel_->setText(base::localizedString("Loading..."));
      arrow_->setHidden(true);
      spinner_->startAnimating();
      break;
  }
  state_ = s;
}

void PullToRefreshHeader::scrollViewDidScroll(ui::ScrollView& scrollView) {
  float y = scrollView.contentOffset().y;
  if (state_ == State::Loading) {
    // Keep the header in sight while the list is pulled, up to the loading inset.
    float top = std::min(std::max(-y, 0.f), kLoadingInset);
    scrollView.setContentInset({top, 0, 0, 0});
    return;
  }
  // State changes only while a finger drags, not while the list decelerates after release.
  if (!scrollView.isDragging()) return;
  bool loading = delegateIsLoading();
  // For example, y = -70 from Normal arms the header, and y = -50 from Pulling disarms it.
  if (state_ == State::Pulling && y > -kTriggerDistance && y < 0 && !loading) setState(State::Normal);
  else if (state_ == State::Normal && y < -kTriggerDistance && !loading) setState(State::Pulling);
  // Clears any leftover inset once the header is not loading.
  if (scrollView.contentInset().top != 0) scrollView.setContentInset({});
}

void PullToRefreshHeader::scrollViewDidEndDragging(ui::ScrollView& scrollView) {
  // The release test uses only the offset and the delegate, not state_: releasing at -65 or
  // further triggers even though arming needs more than 65.
  if (scrollView.contentOffset().y > -kTriggerDistance || delegateIsLoading()) return;
  // The delegate hears of the refresh before the state becomes Loading.
  if (auto d = delegate()) d->refreshHeaderDidTriggerRefresh(*this);
  setState(State::Loading);
  ui::animate(0.2, [&scrollView] { scrollView.setContentInset({kLoadingInset, 0, 0, 0}); });
}

void PullToRefreshHeader::dataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
  // Clears the inset and the Loading state, whatever the offset is.
  ui::animate(0.3, [&scrollView] { scrollView.setContentInset({}); });
  setState(State::Normal);
}

}  // namespace kit
