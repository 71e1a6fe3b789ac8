#pragma once
// The share composition's picture fetch: the picture at an address is downloaded on the
// transfer engine and decoded on a worker while the progress overlay covers the key window, and
// the result comes back on the main thread, at most kLimitSeconds (run-loop time) after the
// start. A fetch that has not ended by then is given up: the callback gets no picture, and the
// download is cancelled.
// Addresses other than http:// and https:// (a file:// address would attach a file of this
// device), error pages, bodies that are not pictures and pictures over the decoder's pixel cap
// give no picture either.

#include <functional>

#include "gfx/Image.h"

class SharePictureFetch {
public:
  static constexpr double kLimitSeconds = 15;
  // `done` runs once on the main thread with the picture, or null.
  static void start(const std::string& address, std::function<void(gfx::ImagePtr)> done);
};
