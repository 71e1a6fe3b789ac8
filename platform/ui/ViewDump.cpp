/*
 * Turns a view tree into a nested base::Value dictionary, and searches the same tree for where a
 * given text shows. dumpNode recurses depth first and passes the effective owner down, so a child
 * without its own owner reports its nearest ancestor's. search walks subviews from last to first,
 * so the front-most match wins. It skips any subtree whose root is hidden or nearly transparent.
 * findViewShowingText and findTextPlace both wrap search.
 */
#include "ui/ViewDump.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/WebView.h"

namespace ui {

namespace {

base::Value dumpNode(const View& v, const std::string& inheritedOwner) {
  // owner refers to whichever string applies and is handed to every child as its inherited owner.
  const std::string& owner = v.owner().empty() ? inheritedOwner : v.owner();
  base::Value::Dict node;
  node.set("class", v.className());
  // Empty strings are written as null rather than "".
  node.set("owner", owner.empty() ? base::Value() : base::Value(owner));
  node.set("outlet", v.outletName().empty() ? base::Value() : base::Value(v.outletName()));
  gfx::Rect f = v.presentationFrameInWindow();
  node.set("frame", base::Value::Array{f.x(), f.y(), f.width(), f.height()});
  node.set("hidden", v.isHidden());
  node.set("alpha", v.presentationAlpha());
  node.set("tag", v.tag());
  const auto& bg = v.backgroundColor();
  node.set("backgroundColor", bg ? base::Value(bg->hexString()) : base::Value());
  // Kind-specific keys are added by the view's own override.
  v.dumpFields(node);
  base::Value::Array children;
  children.reserve(v.subviews().size());
  for (const auto& child : v.subviews()) children.push_back(dumpNode(*child, owner));
  node.set("subviews", std::move(children));
  return base::Value(std::move(node));
}

const std::string* shownText(const View& v) {
  if (auto* l = dynamic_cast<const Label*>(&v)) return &l->text();
  if (auto* f = dynamic_cast<const TextField*>(&v)) return &f->text();
  return nullptr;
}

std::optional<TextPlace> search(View& v, const std::string& text) {
  // An alpha at or below 0.01 counts as invisible, and the whole subtree is skipped with it.
  if (v.isHidden() || v.presentationAlpha() <= 0.01f) return std::nullopt;
  const auto& subs = v.subviews();
  // Later subviews draw on top, so reverse order finds the front-most match first; children are
  // also tried before the view itself.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (auto found = search(**it, text)) return found;
  if (auto* w = dynamic_cast<WebView*>(&v)) {
    if (auto link = w->linkTextRect(text)) {
      gfx::Rect frame = w->presentationFrameInWindow();
      // The link rectangle comes back in the web view's own coordinates; shifting it by the web
      // view's window origin gives window points.
      return TextPlace{w, link->offsetBy(frame.x(), frame.y())};
    }
  }
  bool shows = false;
  // A button matches on its current title, a label or text field on its text.
  if (auto* b = dynamic_cast<Button*>(&v); b && b->currentTitle() == text) shows = true;
  if (const std::string* t = shownText(v); t && *t == text) shows = true;
  if (shows) return TextPlace{&v, v.presentationFrameInWindow()};
  return std::nullopt;
}

}  // namespace

// The root starts with an empty inherited owner, so a root without an owner dumps "owner" as null.
base::Value dumpViewTree(const View& root) { return dumpNode(root, {}); }

View* findViewShowingText(View& root, const std::string& text) {
  auto place = search(root, text);
  return place ? place->view : nullptr;
}

std::optional<TextPlace> findTextPlace(View& root, const std::string& text) { return search(root, text); }

}  // namespace ui
