/*
 * Builds a page with litehtml and answers questions about it afterwards: its size, its drawing,
 * its text, the link under a point, where a link's text lies and where a fragment points. create
 * parses while the container still has a style loader, then lays out at the viewport's width. The
 * queries walk the laid-out tree through forEachShown, so a display-none element and everything
 * under it are skipped, and positions come from each element's placement.
 */
#include "ui/web/WebDocument.h"

#include <litehtml/el_text.h>

#include <glib.h>

#include <cmath>
#include <vector>

#include "gfx/Canvas.h"
#include "ui/web/MasterStylesheet.h"

namespace ui::web {

namespace {

// The master style sheet, parsed once and only read afterwards (pages on several threads).
litehtml::context& masterContext() {
  // Initialized once, on first use, under the language's rule for function-local statics, so pages
  // built on different threads share one parsed sheet.
  static litehtml::context* context = [] {
    auto* c = new litehtml::context;
    c->load_master_stylesheet(masterStylesheet());
    return c;
  }();
  return *context;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Appends `piece` to `out` with runs of white space made one space (none at the start).
void appendCollapsed(std::string& out, std::string_view piece) {
  // Example: "  a \n b  " appends "a b "; the leading white space adds nothing while out is empty,
  // and the newline after a space adds nothing either.
  for (char c : piece) {
    if (isSpace(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
}

std::string collapsed(std::string_view text) {
  std::string out;
  appendCollapsed(out, text);
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Visits the shown elements depth first in document order; `visit` returns false to stop.
template <class F>
void forEachShown(const litehtml::element::ptr& root, F&& visit) {
  std::vector<litehtml::element::ptr> stack{root};
  while (!stack.empty()) {
    litehtml::element::ptr el = std::move(stack.back());
    stack.pop_back();
    if (!el || el->get_display() == litehtml::display_none) continue;
    if (!visit(el)) return;
    // Children are pushed last to first so the first child is popped next, keeping document order;
    // a display-none element is dropped before its children are pushed.
    for (size_t i = el->get_children_count(); i-- > 0;) stack.push_back(el->get_child(static_cast<int>(i)));
  }
}

bool isText(const litehtml::element::ptr& el) { return dynamic_cast<litehtml::el_text*>(el.get()) != nullptr; }

bool isLink(const litehtml::element::ptr& el) {
  const char* tag = el->get_tagName();
  return tag && std::string_view(tag) == "a" && el->get_attr("href");
}

gfx::Rect placement(const litehtml::element::ptr& el) {
  litehtml::position p = el->get_placement();
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width), static_cast<float>(p.height)};
}

}  // namespace

std::unique_ptr<WebDocument> WebDocument::create(const std::string& html, const std::string& url, gfx::Size viewport,
                                                 StyleLoader styles) {
  std::unique_ptr<WebDocument> page(new WebDocument);
  page->url_ = url;
  page->container_ = std::make_unique<WebContainer>(url);
  page->container_->setViewport(viewport);
  page->container_->setStyleLoader(std::move(styles));
  page->document_ = litehtml::document::createFromUTF8(html.c_str(), page->container_.get(), &masterContext());
  // A failed parse yields no page; the half-built WebDocument and its container go with `page`.
  if (!page->document_) return nullptr;
  page->container_->setStyleLoader({});   // style sheets are read while parsing only
  page->document_->render(static_cast<int>(viewport.width));
  return page;
}

WebDocument::~WebDocument() { document_.reset(); }

void WebDocument::layout(gfx::Size viewport) {
  container_->setViewport(viewport);
  document_->render(static_cast<int>(viewport.width));
}

gfx::Size WebDocument::size() const {
  return {static_cast<float>(document_->width()), static_cast<float>(document_->height())};
}

void WebDocument::draw(gfx::Canvas& canvas, const gfx::Rect& visible) {
  // Example: visible (10.5, 20.2, 100.3, 50) gives a clip at (10, 20) of 102 by 51; the extra
  // pixel covers what flooring the origin moved.
  litehtml::position clip(static_cast<int>(std::floor(visible.x())), static_cast<int>(std::floor(visible.y())),
                          static_cast<int>(std::ceil(visible.width())) + 1, static_cast<int>(std::ceil(visible.height())) + 1);
  container_->beginDrawing(canvas);
  document_->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), 0, 0, &clip);
  container_->endDrawing();
}

std::string WebDocument::text() const {
  std::string out;
  size_t chars = 0;
  litehtml::tstring piece;
  forEachShown(document_->root(), [&](const litehtml::element::ptr& el) {
    if (isText(el)) {
      piece.clear();
      el->get_text(piece);
      appendCollapsed(out, piece);
    } else if (el->get_display() != litehtml::display_inline && !out.empty() && out.back() != ' ') {
      out += ' ';   // blocks, cells and list items are apart
    }
    // Counted in UTF-8 characters, not bytes; returning false ends the walk once the count passes
    // kMaxTextChars.
    chars = static_cast<size_t>(g_utf8_strlen(out.data(), static_cast<gssize>(out.size())));
    return chars <= kMaxTextChars;
  });
  // The cut is made at the boundary g_utf8_offset_to_pointer finds, so no multi-byte character is
  // split.
  if (chars > kMaxTextChars) out.erase(static_cast<size_t>(g_utf8_offset_to_pointer(out.data(), kMaxTextChars) - out.data()));
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::optional<std::string> WebDocument::linkAt(gfx::Point point) const {
  int x = static_cast<int>(std::floor(point.x)), y = static_cast<int>(std::floor(point.y));
  // Walking up the parents lets a point on text inside <a><b>…</b></a> find the link.
  litehtml::element::ptr el = document_->root()->get_element_by_point(x, y, x, y);
  for (; el; el = el->parent())
    if (isLink(el)) return std::string(el->get_attr("href"));
  return std::nullopt;
}

std::optional<gfx::Rect> WebDocument::linkTextRect(const std::string& text, const gfx::Rect& within) const {
  std::optional<gfx::Rect> found;
  forEachShown(document_->root(), [&](const litehtml::element::ptr& el) {
    if (!isLink(el)) return true;
    litehtml::tstring all;
    el->get_text(all);
    if (collapsed(all) != text) return true;
    // The link's first line: its words on the line of the first one.
    forEachShown(el, [&](const litehtml::element::ptr& word) {
      if (!isText(word) || word->is_white_space()) return true;
      gfx::Rect r = placement(word);
      // The first word sets the line; later words are joined only when their top equals its top,
      // so words on following lines are left out.
      if (!found) found = r;
      else if (r.y() == found->y()) found = found->united(r);
      return true;
    });
    // A match outside `within` is dropped and the search goes on to later links with the same
    // text; returning !found stops at the first kept match.
    if (found && !found->intersects(within)) found.reset();
    return !found;
  });
  return found;
}

std::optional<float> WebDocument::fragmentTop(const std::string& fragment) const {
  std::optional<float> top;
  // With no element of that name, "" and "top" mean the top of the page, as browsers have it.
  if (fragment.empty()) return 0.0f;
  forEachShown(document_->root(), [&](const litehtml::element::ptr& el) {
    const char* id = el->get_attr("id");
    // A name counts only on <a> elements; an id counts on any element.
    const char* name = isLink(el) || el->get_tagName() == std::string_view("a") ? el->get_attr("name") : nullptr;
    if ((id && fragment == id) || (name && fragment == name)) {
      gfx::Rect r = placement(el);
      // An inline anchor has no box of its own: the first word in it tells where it is.
      forEachShown(el, [&](const litehtml::element::ptr& word) {
        if (isText(word)) {
          r = placement(word);
          return false;
        }
        return true;
      });
      top = r.y();
    }
    return !top;
  });
  // "top" is matched case-insensitively and only when no element claimed the fragment, so an
  // element with id "top" wins.
  if (!top && fragment.size() == 3 && g_ascii_strcasecmp(fragment.c_str(), "top") == 0) top = 0.0f;
  return top;
}

}  // namespace ui::web
