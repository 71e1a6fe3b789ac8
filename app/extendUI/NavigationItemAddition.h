#pragma once
// How the app titles its screens: instead of the bar's plain title, every title is a centred
// white bold 20-point label installed as the item's title view. App code calls this in place
// of ui::NavigationItem::setTitle.

#include <optional>
#include <string>

#include "ui/NavigationItem.h"

namespace NavigationItemAddition {

// Removes the title view, then installs a label (0, 0, 320, 44) with the text (none: empty),
// shrunk to fit its text.
void setTitle(ui::NavigationItem& item, const std::optional<std::string>& title);

}  // namespace NavigationItemAddition
