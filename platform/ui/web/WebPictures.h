#pragma once
// The pictures of one page, by resolved address, in the order the page asks for them. A picture
// is pending until its fetch ends, then shown or failed (a failed one is an empty box). Decoded
// pixels count against the page's budget; past it the later pictures of the page (in the order
// the page asks for them, whatever order they arrive in) are the ones refused. A picture is
// scaled to the size it is drawn at once, the first time it is drawn at that size.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "gfx/Image.h"

namespace ui::web {

struct WebPicture {
  enum class State { Pending, Shown, Failed };
  State state = State::Pending;
  gfx::Size natural;       // in points (CSS px): the picture's own pixel size
  gfx::ImagePtr image;     // decoded (at most as wide as the view needs)
  gfx::ImagePtr drawn;     // `image` scaled to the pixel size it was last drawn at
};

class WebPictures {
public:
  // Marks `address` wanted; true the first time (the caller fetches it).
  bool request(const std::string& address);
  const WebPicture* find(const std::string& address) const;

  void setBudgetBytes(size_t bytes) { budget_ = bytes; }
  // Stores a decoded picture; false (and the picture failed) when it would pass the budget.
  bool accept(const std::string& address, gfx::ImagePtr image, gfx::Size natural);
  void fail(const std::string& address);
  size_t pendingCount() const;

  // The picture scaled to exactly pixelWidth x pixelHeight, made once per size.
  gfx::ImagePtr drawable(const std::string& address, int pixelWidth, int pixelHeight, float scale);

private:
  std::map<std::string, WebPicture> pictures_;
  std::vector<std::string> order_;
  size_t budget_ = 32u * 1024 * 1024;
  size_t used_ = 0;
};

}  // namespace ui::web
