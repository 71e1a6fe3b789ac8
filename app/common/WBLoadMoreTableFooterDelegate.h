#pragma once
// How the load-more footer talks to its list screen.

class WBLoadMoreTableFootView;

class WBLoadMoreTableFooterDelegate {
public:
  virtual ~WBLoadMoreTableFooterDelegate() = default;
  // The user released the list past its end: load the next page now.
  virtual void loadMoreTableFooterDidTriggerRefresh(WBLoadMoreTableFootView& footer) = 0;
  // Whether a load is running; true keeps the footer from showing and from triggering.
  virtual bool loadMoreTableFooterDataSourceIsLoading(WBLoadMoreTableFootView& footer) = 0;
};
