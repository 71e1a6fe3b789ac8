#pragma once

#include <string>

#include "gfx/Image.h"

// One picture handed between the cache's layers: the decoded image and its key (the picture
// address exactly as the downloader received it).
struct ImageCacheEntry {
  gfx::ImagePtr image;
  std::string key;
};
