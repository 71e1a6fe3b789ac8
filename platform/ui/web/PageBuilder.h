#pragma once
// From a page's bytes to a laid-out document: charset decoding, bounding, parsing and the first
// layout. Runs on any thread (the web view calls it on a worker); the fuzz target calls it too.

#include <memory>
#include <string>
#include <string_view>

#include "gfx/Geometry.h"
#include "ui/web/WebContainer.h"
#include "ui/web/WebDocument.h"

namespace ui::web {

// `styles` fetches the page's style sheets (none fetched without it).
std::unique_ptr<WebDocument> buildPage(std::string_view body, std::string_view contentTypeHeader,
                                       const std::string& url, gfx::Size viewport, StyleLoader styles = {});

}  // namespace ui::web
