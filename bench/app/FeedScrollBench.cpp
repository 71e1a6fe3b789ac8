// Scrolls the home feed (its first page of 500 items, pictures included) from top to bottom
// at a brisk constant speed, one frame every 1/60 s of real time, against a running local
// service. A frame is the main thread's work for it: the offset change with the rows it
// brings, every task that arrived (pictures handed over by the workers), the clock's frame
// step and the redraw. Prints the median and p99 frame time and the peak RSS.
// With --verify (last) it first lingers at the top while the carousel turns, and every 7th
// frame compares the window's own drawing (partial repaints since the last check) with a full
// redraw, pixel for pixel; the timings then mean nothing.
//   bench_app_scroll --base-url http://127.0.0.1:PORT/app/ --home DIR [--speed PT_PER_FRAME] [--verify]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "HeadlessApp.h"
#include "gfx/Surface.h"
#include "root/TNAppDelegate.h"
#include "root/TNMainViewController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchapp::percentile;

// Pixels of two same-sized surfaces that differ, and the largest difference of one channel.
struct Difference {
  long pixels = 0;
  int channel = 0;
};

Difference compare(gfx::Surface& a, gfx::Surface& b) {
  Difference d;
  const uint8_t* pa = a.data();
  const uint8_t* pb = b.data();
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const size_t i = static_cast<size_t>(y) * a.stride() + static_cast<size_t>(x) * 4;
      if (std::memcmp(pa + i, pb + i, 4) == 0) continue;
      ++d.pixels;
      for (size_t c = 0; c < 4; ++c) d.channel = std::max(d.channel, std::abs(int(pa[i + c]) - int(pb[i + c])));
    }
  return d;
}

double peakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

}  // namespace

int main(int argc, char** argv) {
  std::string baseUrl, home;
  float speed = 40;  // points a frame: 2400 points a second
  const bool verify = argc > 1 && !std::strcmp(argv[argc - 1], "--verify");
  if (verify) --argc;
  if (!benchapp::readArgs(argc, argv, baseUrl, home, &speed) || speed <= 0) {
    std::fprintf(stderr, "usage: %s --base-url URL --home DIR [--speed POINTS_PER_FRAME]\n", argv[0]);
    return 2;
  }
  base::setStderrLogging(false);   // the app's log (the whole feed answer among it) would bury the figures
  auto app = benchapp::launchHeadless(baseUrl, home);
  if (!app) return 1;
  auto& loop = base::RunLoop::main();
  auto window = app->window();
  auto table = app->mainViewController()->tableView();
  if (table->numberOfRowsInSection(0) < 500) {
    std::fprintf(stderr, "the feed did not load its 500 items\n");
    return 1;
  }
  gfx::Surface surface(640, 1136);
  window->render(surface, true);
  std::unique_ptr<gfx::Surface> full;
  if (verify) full = std::make_unique<gfx::Surface>(640, 1136);
  long badFrames = 0, worstPixels = 0;
  int worstChannel = 0;

  const float end = table->contentSize().height - table->bounds().height();
  const auto framePeriod = std::chrono::microseconds(16667);
  std::vector<double> frames, scrolls, tasks, draws;
  auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  // Verifying: every few frames (after several partial repaints in a row) the window's
  // drawing is compared with a full redraw.
  int frameCount = 0;
  long checks = 0;
  auto check = [&] {
    if (!verify || ++frameCount % 7 != 0) return;
    ++checks;
    window->render(*full, true);
    const Difference d = compare(surface, *full);
    if (d.pixels > 0) ++badFrames;
    worstPixels = std::max(worstPixels, d.pixels);
    worstChannel = std::max(worstChannel, d.channel);
    window->render(surface, true);   // back to drawing into the bench's surface
  };
  // Verifying also lingers at the top for six seconds, creeping down, while the carousel turns.
  for (int i = 0; verify && i < 360; ++i) {
    table->setContentOffset({0, float(i % 120) * 0.5f});
    loop.runFor(1.0 / 60);
    window->render(surface);
    check();
  }
  auto deadline = Clock::now();
  for (float y = 0; y < end;) {
    y = std::min(end, y + speed);
    const auto start = Clock::now();
    table->setContentOffset({0, y});
    const auto scrolled = Clock::now();
    loop.runFor(1.0 / 60);
    const auto ran = Clock::now();
    window->render(surface);
    const auto drawn = Clock::now();
    frames.push_back(ms(start, drawn));
    scrolls.push_back(ms(start, scrolled));
    tasks.push_back(ms(scrolled, ran));
    draws.push_back(ms(ran, drawn));
    check();
    deadline += framePeriod;
    std::this_thread::sleep_until(std::max(deadline, Clock::now()));
  }
  loop.runUntilIdle(30);

  std::printf("feed scroll: %zu frames over %.0f points at %.0f points a frame\n", frames.size(), end, speed);
  std::printf("  frame time median %.2f ms, p99 %.2f ms, max %.2f ms (goal p99 <= 16.7 ms)\n", percentile(frames, 0.5),
              percentile(frames, 0.99), percentile(frames, 1.0));
  std::printf("  parts (median / p99 ms): rows laid out %.2f / %.2f, tasks and timers %.2f / %.2f, drawing %.2f / %.2f\n",
              percentile(scrolls, 0.5), percentile(scrolls, 0.99), percentile(tasks, 0.5), percentile(tasks, 0.99),
              percentile(draws, 0.5), percentile(draws, 0.99));
  std::printf("  peak RSS %.1f MiB (goal <= 150 MiB)\n", peakRssMiB());
  if (verify)
    std::printf("  verify: %ld of %ld checks differ from a full redraw (at most %ld pixels, by at most %d of 255)\n",
                badFrames, checks, worstPixels, worstChannel);
  window->setRootViewController(nullptr);
  return 0;
}
