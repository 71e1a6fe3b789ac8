#pragma once

// The pull-to-refresh header of a table: it sits just above the first row inside the table's
// scrolling area, frame (0, -H, W, H). The owner forwards the table's did-scroll and
// end-of-dragging calls; pulling more than 65 points past the top arms it ("Release to
// refresh..."), releasing there asks the delegate to refresh and keeps a 60-point top inset
// while loading, until dataSourceDidFinishedLoading. States: Normal (arrow down, "Pull down
// to refresh..."), Pulling (arrow up), Loading (spinner, "Loading...").

#include <chrono>
#include <memory>
#include <optional>

#include "ui/ActivityIndicator.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace kit {

class PullToRefreshHeader;

class PullToRefreshHeaderDelegate {
public:
  virtual ~PullToRefreshHeaderDelegate() = default;
  virtual void refreshHeaderDidTriggerRefresh(PullToRefreshHeader& header) = 0;
  virtual bool refreshHeaderDataSourceIsLoading(PullToRefreshHeader& header) = 0;
  // The time of the last update; nothing: "never" is shown.
  virtual std::optional<std::chrono::system_clock::time_point> refreshHeaderDataSourceLastUpdated(
      PullToRefreshHeader& header) {
    return std::nullopt;
  }
};

class PullToRefreshHeader : public ui::View {
public:
  enum class State { Normal, Pulling, Loading };
  static constexpr float kTriggerDistance = 65;
  static constexpr float kLoadingInset = 60;

  explicit PullToRefreshHeader(gfx::Rect frame);
  std::string className() const override { return "PullToRefreshHeader"; }

  void setDelegate(std::weak_ptr<PullToRefreshHeaderDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<PullToRefreshHeaderDelegate> delegate() const { return delegate_.lock(); }

  void refreshLastUpdatedDate();
  void scrollViewDidScroll(ui::ScrollView& scrollView);
  void scrollViewDidEndDragging(ui::ScrollView& scrollView);
  void dataSourceDidFinishedLoading(ui::ScrollView& scrollView);

  State state() const { return state_; }
  const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
  const std::shared_ptr<ui::Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
  const std::shared_ptr<ui::Label>& arrow() const { return arrow_; }
  const std::shared_ptr<ui::ActivityIndicator>& spinner() const { return spinner_; }

private:
  void setState(State s);
  bool delegateIsLoading();

  State state_ = State::Normal;
  std::weak_ptr<PullToRefreshHeaderDelegate> delegate_;
  std::shared_ptr<ui::Label> statusLabel_, lastUpdatedLabel_, arrow_;
  std::shared_ptr<ui::ActivityIndicator> spinner_;
};

}  // namespace kit
