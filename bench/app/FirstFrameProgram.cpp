// Cold start of the whole app to its first feed frame drawn: launch headless against the
// service, wait for the first feed page and its visible pictures, draw the window once into
// a phone-sized surface and exit. Timed from outside as a whole process by bench/app/run.
//   bench_app_first_frame --base-url URL --home DIR
#include <cstdio>
#include <string>

#include "HeadlessApp.h"
#include "gfx/Surface.h"
#include "root/TNAppDelegate.h"
#include "ui/Window.h"

int main(int argc, char** argv) {
  std::string baseUrl, home;
  if (!benchapp::readArgs(argc, argv, baseUrl, home)) {
    std::fprintf(stderr, "usage: %s --base-url URL --home DIR\n", argv[0]);
    return 2;
  }
  auto app = benchapp::launchHeadless(baseUrl, home);
  if (!app) return 1;
  gfx::Surface surface(640, 1136);
  return app->window()->render(surface, true) ? 0 : 1;
}
