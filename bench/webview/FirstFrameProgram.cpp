// A whole process from start to a web page's first frame written as a PNG: a 320 x 568 window
// holding a web view loads the address, waits for the page and its pictures, draws once at
// scale 2 and writes the picture. Timed from outside by bench/webview/run, beside headless
// Chromium on the same address.
//   bench_webview_first_frame URL OUT.png
#include <cstdio>
#include <memory>

#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace {

class Done : public ui::WebViewDelegate {
public:
  void didFinishLoad(ui::WebView&) override { ended = ok = true; }
  void didFailLoad(ui::WebView&, const ui::WebError& e) override {
    std::fprintf(stderr, "load failed: %s\n", e.description.c_str());
    ended = true;
  }
  bool ended = false;
  bool ok = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s URL OUT.png\n", argv[0]);
    return 2;
  }
  gfx::Image::setScreenScale(2);
  auto window = std::make_shared<ui::Window>(gfx::Rect(0, 0, 320, 568));
  auto web = std::make_shared<ui::WebView>(gfx::Rect(0, 0, 320, 568));
  window->addSubview(web);
  auto done = std::make_shared<Done>();
  web->setDelegate(done);
  web->loadRequest(argv[1]);
  base::RunLoop::main().runUntilIdle(30);   // the page, then its pictures
  if (!done->ok) return 1;
  gfx::Surface surface(640, 1136);
  window->render(surface, true);
  return surface.writePng(argv[2]) ? 0 : 1;
}
