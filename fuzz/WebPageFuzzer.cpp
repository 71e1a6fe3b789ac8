// Feeds bytes as a web page (the first line, up to 100 bytes, as its Content-Type header) to the
// web view's page building (charset, bounding, parsing, layout at 320 points) and draws its
// first two screens. Pictures are not fetched.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "ui/web/PageBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view contentType;
  if (size_t newline = input.substr(0, 100).find('\n'); newline != std::string_view::npos) {
    contentType = input.substr(0, newline);
    input.remove_prefix(newline + 1);
  }
  const gfx::Size viewport{320, 568};
  auto page = ui::web::buildPage(input, contentType, "http://fuzz.example/a/page.html", viewport);
  if (!page) return 0;
  static gfx::Surface surface(320, 568);
  for (float top : {0.0f, 568.0f}) {
    gfx::Canvas canvas(surface, 1);
    canvas.translate(0, -top);
    page->draw(canvas, {0, top, 320, 568});
  }
  page->layout({200, 400});
  return 0;
}
