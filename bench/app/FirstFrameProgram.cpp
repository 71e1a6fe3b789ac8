// Cold start of the whole app to its first feed frame drawn: launch headless against the
// service, wait for the first feed page and its visible pictures, draw the window once into
// a phone-sized surface and exit. Timed from outside as a whole process by bench/app/run.
// Every row shown has its title measured by Pango (the row is as tall as its title's lines);
// the program fails when the frame shows no row or a row whose title was not laid out.
//   bench_app_first_frame --base-url URL --home DIR
#include <cstdio>
#include <memory>
#include <string>

#include "HeadlessApp.h"
#include "gfx/Surface.h"
#include "root/TNAppDelegate.h"
#include "root/TNMainViewController.h"
#include "ui/TableView.h"
#include "ui/Window.h"
#include "view/TNMainTableViewCell.h"

namespace {

// The feed's shown rows, each with a title laid out at the row's height less the rest of the row.
bool titlesShown(TNMainViewController& feed) {
  auto table = feed.tableView();
  int shown = 0;
  for (const auto& cell : table->visibleCells()) {
    auto row = std::dynamic_pointer_cast<TNMainTableViewCell>(cell);
    if (!row || !row->itemTitle || row->itemTitle->text().empty()) return false;
    const float title = row->itemTitle->frame().height();
    if (!(title > 0) || title + TNMainTableViewCell::kRowExtra != row->frame().height()) return false;
    ++shown;
  }
  return shown > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string baseUrl, home;
  if (!benchapp::readArgs(argc, argv, baseUrl, home)) {
    std::fprintf(stderr, "usage: %s --base-url URL --home DIR\n", argv[0]);
    return 2;
  }
  auto app = benchapp::launchHeadless(baseUrl, home);
  if (!app) return 1;
  gfx::Surface surface(640, 1136);
  if (!app->window()->render(surface, true)) return 1;
  if (!titlesShown(*app->mainViewController())) {
    std::fprintf(stderr, "the first frame shows no feed row with its title\n");
    return 1;
  }
  return 0;
}
