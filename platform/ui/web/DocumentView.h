#pragma once
// The web view's content: a view as large as the laid-out page inside the scroll view. It draws
// the part of the page that the canvas's clip leaves visible, and reports taps (in document
// points) to its owner.

#include <functional>

#include "ui/View.h"

namespace ui::web {

class WebDocument;

class DocumentView : public View {
public:
  DocumentView();
  std::string className() const override { return "WebDocumentView"; }

  // Not owned; the web view clears it before the page goes.
  void setPage(WebDocument* page);
  void setTapHandler(std::function<bool(gfx::Point)> handler) { onTap_ = std::move(handler); }

  void touchesBegan(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  WebDocument* page_ = nullptr;
  std::function<bool(gfx::Point)> onTap_;
  bool touching_ = false;
};

}  // namespace ui::web
