// Opening an article from the feed until its first frame with text is drawn: the app launched
// headless against a running local service, its feed drawn once (the feed's first frame, timed
// from the launch), then the feed's rows opened one after the other as a reader taps them: the
// push, the page fetched and laid out by the web view, and the window drawn once the page has
// text. Prints the median of the article figures beside the same run's feed first frame.
//   bench_app_article --base-url http://127.0.0.1:PORT/app/ --home DIR [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "HeadlessApp.h"
#include "base/RunLoop.h"
#include "gfx/Surface.h"
#include "root/TNAppDelegate.h"
#include "root/TNDetailViewController.h"
#include "root/TNMainViewController.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The article on top once its page shows text; null until then.
std::shared_ptr<TNDetailViewController> articleWithText(const ui::NavigationController& nav) {
  auto detail = std::dynamic_pointer_cast<TNDetailViewController>(nav.topViewController());
  return detail && detail->webView && !detail->webView->text().empty() ? detail : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 9;
  std::string baseUrl, home;
  if (!benchapp::readArgs(argc, argv, baseUrl, home, nullptr, &runs)) {
    std::fprintf(stderr, "usage: %s --base-url URL --home DIR [--runs N]\n", argv[0]);
    return 2;
  }
  runs = std::max(1, runs);
  const auto launched = Clock::now();
  auto app = benchapp::launchHeadless(baseUrl, home);
  if (!app) return 1;
  gfx::Surface surface(640, 1136);
  if (!app->window()->render(surface, true)) return 1;
  const double feedFrame = millisecondsSince(launched);

  auto feed = app->mainViewController();
  auto nav = feed->navigationController();
  auto& loop = base::RunLoop::main();
  const int rows = feed->tableView()->numberOfRowsInSection(0);
  std::vector<double> article;
  for (int i = 0; i < runs; ++i) {
    const auto tapped = Clock::now();
    feed->didSelectRowAtIndexPath(*feed->tableView(), {0, i % rows});
    // One frame of clock time per pass, so the push slides while the page loads.
    const bool shown = loop.runUntil([&] {
      if (articleWithText(*nav)) return true;
      loop.runFor(1.0 / 60);
      return false;
    }, 30);
    if (!shown || !app->window()->render(surface, true)) {
      std::fprintf(stderr, "article %d showed no text\n", i);
      return 1;
    }
    article.push_back(millisecondsSince(tapped));
    nav->popViewController(false);
    loop.runUntilIdle(30);
  }
  const double a = benchapp::percentile(article, 0.5);
  std::printf("article from the feed to its first frame with text (%d runs, median): %.1f ms; "
              "feed first frame of the same run (launch to drawn): %.1f ms; ratio %.2f\n",
              runs, a, feedFrame, feedFrame > 0 ? a / feedFrame : 0.0);
  return 0;
}
