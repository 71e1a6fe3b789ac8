#pragma once

#include <memory>
#include <string>

#include "gfx/Image.h"

namespace ui {
class ImageView;
}

// Showing a picture from an address in an image view (main thread only).
//
// The view shows the placeholder at once (none: no picture) and the picture when it arrives,
// always through the main queue, even for a memory hit, never inside this call. A view remembers
// the last address it was asked to show: a picture that arrives for an earlier address is
// dropped (the cache still keeps it), so a reused row never ends up with a stale picture. A view
// that has gone before its picture arrives is left alone.
void setOnlineImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url);
void setOnlineImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                    gfx::ImagePtr placeholder);

// The address the view was last asked to show through setOnlineImage, or "" (main thread only).
std::string onlineImageUrl(const std::shared_ptr<ui::ImageView>& view);
