#pragma once
// CSS font families as our fonts: generic families and the common Western and Chinese faces map
// to the installed Liberation and WenQuanYi faces; other names are dropped, as a browser skips
// families it does not have (and a page cannot grow the font caches with made-up names); with
// none left the default serif face is used. The CJK family always ends the list, so ideographs
// have a face whatever the page asks for.

#include <string>

#include "gfx/Font.h"

namespace ui::web {

// `cssFamilies` is a font-family value ("'Helvetica Neue', Arial, sans-serif"); weight in CSS
// numbers (600 and up is bold; our fonts have two weights).
gfx::Font webFont(const std::string& cssFamilies, float size, int weight, bool italic);

}  // namespace ui::web
