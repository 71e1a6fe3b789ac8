#pragma once
// Keeps a page within what the layout engine can take. litehtml builds, styles and lays out its
// element tree by recursion, one level per nesting level, and keeps an element per word: a page
// of 10,000 nested elements would overflow the stack, a megabyte of markup would take hundreds of
// megabytes. Gumbo (which recovers from any malformed input) parses the page here, without
// recursion; when it nests deeper than kMaxDepth or holds more than kMaxNodes nodes, the tree is
// written back as HTML without the deeper content and without the nodes past the limit (the
// page shows what it can). A page within the limits is passed on unchanged.

#include <cstddef>
#include <string>

namespace ui::web {

struct HtmlLimits {
  static constexpr int kMaxDepth = 200;
  static constexpr size_t kMaxNodes = 50'000;
};

// `html` in UTF-8; true when it had to be cut.
bool boundHtml(std::string& html);

}  // namespace ui::web
