#include "ui/web/PageBuilder.h"

#include "ui/web/BoundedHtml.h"
#include "ui/web/PageCharset.h"

namespace ui::web {

std::unique_ptr<WebDocument> buildPage(std::string_view body, std::string_view contentTypeHeader,
                                       const std::string& url, gfx::Size viewport, StyleLoader styles) {
  std::string html = decodeToUtf8(body, namedCharset(contentTypeHeader, body));
  // The parser reads a C string: a NUL byte would end the page there (browsers show U+FFFD).
  for (size_t at = html.find('\0'); at != std::string::npos; at = html.find('\0', at + 3)) html.replace(at, 1, "\xEF\xBF\xBD");
  boundHtml(html);
  return WebDocument::create(html, url, viewport, std::move(styles));
}

}  // namespace ui::web
