#pragma once
// Interface files: JSON descriptions of a view tree, loaded by name from a settable folder
// (the app points it at app/resources/interfaces). A file "<Name>.json" holds one object:
//
//   {
//     "root": NODE                       // the view (or cell) the file describes
//   }
//
// NODE is an object:
//   "kind":    "view" | "label" | "imageView" | "button" | "textField" | "switch"
//              | "pageControl" | "activityIndicator" | "scrollView" | "tableView"
//              | "tableViewCell" | "toolbar"            (default "view")
//   "class":   a class registered with registerClass (the app's cell or view subclass);
//              it must produce a view of the node's kind or a subclass of it
//   "frame":   [x, y, w, h]                              (default all 0)
//   "outlet":  name bound through the owner's bindOutlet (see InterfaceOwner)
//   "subviews": [NODE, ...]                              back to front
//   common properties: "tag" (int), "hidden", "alpha", "backgroundColor" (colour),
//     "userInteractionEnabled", "clipsToBounds", "autoresizingMask" (int bits),
//     "cornerRadius"
//   label / button / textField: "text" ("title" for buttons), "font" ({"name": "Helvetica",
//     "size": 17} or {"system": 17, "bold": true}), "textColor" ("titleColor"),
//     "alignment" ("left"|"center"|"right"), "numberOfLines", "lineBreak" ("wordWrap"|
//     "charWrap"|"clip"|"head"|"tail"|"middle")
//   imageView: "image" (resource name), "contentMode" ("scaleToFill"|"aspectFit"|"aspectFill"|"center")
//   button: "backgroundImage", "image", "titleEdgeInsets" [t, l, b, r], "enabled",
//     "actions": {"touchUpInside": "actionName", "valueChanged": "..."}
//   textField: "placeholder", "secure", "borderStyle" (0..3), "returnKey" (int),
//     "keyboardType" (int), "verticalAlignment" ("center"|"top"|"bottom")
//   switch: "on";  pageControl: "numberOfPages", "currentPage"
//   scrollView / tableView: "contentSize" [w, h], "pagingEnabled", "bounces",
//     "showsVerticalScrollIndicator", "showsHorizontalScrollIndicator", "separatorStyle" (0/1),
//     "rowHeight"
//   tableViewCell: "reuseIdentifier", "selectionStyle" (0..2); its subviews go into the
//     content view
// Colours are "#RRGGBB" or "#RRGGBBAA" strings, or {"white": w, "alpha": a}.
//
// Errors (missing file, bad JSON, an unknown kind or class) give nullptr and a log line; an
// unknown property is ignored, an unknown outlet or action name is logged and skipped.

#include <functional>
#include <memory>
#include <string>

#include "base/Value.h"
#include "ui/InterfaceOwner.h"
#include "ui/View.h"

namespace ui {

class InterfaceLoader {
public:
  static void setDirectory(std::string dir);
  static const std::string& directory();

  // Makes views of an app class named in a file's "class".
  static void registerClass(const std::string& name, std::function<std::shared_ptr<View>()> factory);

  // Loads "<dir>/<name>.json". Outlets and actions go to `owner` (may be nullptr). When the
  // root itself is an InterfaceOwner (a cell class), its own outlets are bound too, and a
  // TableViewCell root gets awakeFromInterface().
  static std::shared_ptr<View> load(const std::string& name, InterfaceOwner* owner, std::string* error = nullptr);
  // The same from an already parsed document.
  static std::shared_ptr<View> loadFromValue(const base::Value& doc, InterfaceOwner* owner, std::string* error = nullptr);
};

}  // namespace ui
