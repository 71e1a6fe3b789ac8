#pragma once
// The defaults every page starts from (litehtml brings none): the rendering browsers give HTML
// elements, in CSS px, which are our points. Pages override it with their own styles.

namespace ui::web {

const char* masterStylesheet();

}  // namespace ui::web
