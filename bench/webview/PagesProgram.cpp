// Figures of the long article (about 20 screens of Chinese text, ten pictures), served by an
// in-process local service:
//   layout: laying the parsed page out again at 320 points (median of runs), beside one Pango
//           layout of its whole text wrapped at the column's width (the floor for its text);
//           the page's whole build (decode, parse, first layout) is printed too;
//   scroll: the web view in a 320 x 568 window at scale 2 scrolled from top to bottom, 12
//           points a frame, pictures in: median, p99 and worst frame (goal p99 <= 16.7 ms).
//   bench_webview_pages [RUNS]
#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "LocalService.h"
#include "LongArticle.h"
#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"
#include "ui/WebView.h"
#include "ui/Window.h"
#include "ui/web/PageBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

std::string picture(int i) {
  std::vector<uint32_t> pixels(580 * 360);
  for (size_t p = 0; p < pixels.size(); ++p)
    pixels[p] = 0xff000000u | (static_cast<uint32_t>((p % 580) * 255 / 580) << 16) | (static_cast<uint32_t>(i * 25) << 8) |
                static_cast<uint32_t>((p / 580) * 255 / 360);
  auto jpeg = gfx::Image::fromPixels(580, 360, 1, std::move(pixels))->encodeJpeg(0.85f);
  return std::string(jpeg.begin(), jpeg.end());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
  gfx::Image::setScreenScale(2);
  localservice::LocalService service;
  if (!service.start()) return 1;
  std::vector<std::string> pictures;
  for (int i = 0; i < 10; ++i) {
    std::string path = fmt::format("/bench/p{}.jpg", i);
    localservice::ScriptedAnswer answer;
    answer.contentType = "image/jpeg";
    answer.body = picture(i);
    service.setFixedAnswer(path, answer);
    pictures.push_back(service.rootUrl() + path.substr(1));
  }
  std::string html = benchwebview::longArticle(pictures);
  localservice::ScriptedAnswer page;
  page.contentType = "text/html; charset=utf-8";
  page.body = html;
  service.setFixedAnswer("/bench/long.html", page);
  std::string url = service.rootUrl() + "bench/long.html";

  // Layout.
  const gfx::Size viewport{320, 568};
  auto start = Clock::now();
  auto doc = ui::web::buildPage(html, "text/html; charset=utf-8", url, viewport);
  double build = ms(Clock::now() - start);
  std::vector<double> layouts, floors;
  std::string text = benchwebview::longArticleText();
  gfx::Font font = gfx::Font::systemFont(17);
  for (int r = 0; r < runs; ++r) {
    start = Clock::now();
    doc->layout(viewport);
    layouts.push_back(ms(Clock::now() - start));
    std::string unique = text + std::to_string(r);   // past the measuring cache
    start = Clock::now();
    gfx::measureText(unique, font, {290, 0}, gfx::LineBreak::WordWrap);
    floors.push_back(ms(Clock::now() - start));
  }
  double layout = percentile(layouts, 0.5), floor = percentile(floors, 0.5);
  fmt::print("long article: {:.0f} x {:.0f} points ({:.1f} screens), {} characters of text\n", doc->size().width,
             doc->size().height, doc->size().height / 568, g_utf8_strlen(text.c_str(), -1));
  fmt::print("layout at 320 points: {:.2f} ms (median of {}) beside one Pango layout of its text: {:.2f} ms; ratio {:.2f}\n",
             layout, runs, floor, layout / floor);
  fmt::print("whole build (decode, parse, first layout): {:.2f} ms\n", build);

  // Scrolling.
  auto window = std::make_shared<ui::Window>(gfx::Rect(0, 0, 320, 568));
  auto web = std::make_shared<ui::WebView>(gfx::Rect(0, 0, 320, 568));
  window->addSubview(web);
  web->loadRequest(url);
  base::RunLoop::main().runUntilIdle(30);
  base::RunLoop::main().runFor(0.5);   // a relayout batch still waiting
  gfx::Surface surface(640, 1136);
  window->render(surface, true);
  auto scroll = web->scrollView();
  float bottom = scroll->maxContentOffset().y;
  std::vector<double> frames;
  for (float y = 0; y <= bottom; y += 12) {
    scroll->setContentOffset({0, y});
    start = Clock::now();
    window->render(surface);
    frames.push_back(ms(Clock::now() - start));
  }
  fmt::print("scroll {:.0f} points in {} frames: median {:.2f} ms, p99 {:.2f} ms, worst {:.2f} ms (goal p99 <= 16.7 ms)\n",
             bottom, frames.size(), percentile(frames, 0.5), percentile(frames, 0.99), percentile(frames, 1.0));
  return 0;
}
