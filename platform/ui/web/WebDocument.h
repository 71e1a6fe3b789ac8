#pragma once
// One page as litehtml holds it: the document, its container and its pictures, laid out at a
// width. Built from UTF-8 HTML (already bounded by boundHtml) on any thread, then used by one
// thread at a time. Coordinates are document points, (0, 0) at its top left.

#include <litehtml/litehtml.h>

#include <memory>
#include <optional>
#include <string>

#include "gfx/Geometry.h"
#include "ui/web/WebContainer.h"

namespace gfx {
class Canvas;
}

namespace ui::web {

class WebDocument {
public:
  // The document's visible text is given in the dump up to this many characters.
  static constexpr size_t kMaxTextChars = 2000;

  static std::unique_ptr<WebDocument> create(const std::string& html, const std::string& url, gfx::Size viewport,
                                             StyleLoader styles = {});
  ~WebDocument();

  // Lays the page out again at the viewport's width (a changed width or arrived pictures).
  void layout(gfx::Size viewport);
  gfx::Size size() const;
  // Draws the part of the page inside `visible`; the canvas is in document coordinates.
  void draw(gfx::Canvas& canvas, const gfx::Rect& visible);

  const std::string& url() const { return url_; }
  WebContainer& container() { return *container_; }
  const WebContainer& container() const { return *container_; }

  // The text a reader sees, white space collapsed, at most kMaxTextChars characters.
  std::string text() const;
  // The address (as written on the page) of the link at `point`, if any.
  std::optional<std::string> linkAt(gfx::Point point) const;
  // Where the first link whose text (white space collapsed) is `text` and whose first line
  // meets `within` is laid out: that first line.
  std::optional<gfx::Rect> linkTextRect(const std::string& text, const gfx::Rect& within) const;
  // The top of the element a fragment names (by id, or an anchor's name); 0 for "" and "top"
  // when no element has that name.
  std::optional<float> fragmentTop(const std::string& fragment) const;

private:
  WebDocument() = default;

  std::string url_;
  std::unique_ptr<WebContainer> container_;   // outlives the document, which calls it while going
  litehtml::document::ptr document_;
};

}  // namespace ui::web
