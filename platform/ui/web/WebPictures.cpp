/*
 * Keeps one page's pictures in a map by address, a vector of addresses in first-request order, and
 * a running byte count checked against the budget. request adds a pending entry. accept charges a
 * decoded image at four bytes per pixel and, when over budget, evicts shown pictures requested
 * later. drawable caches one resized copy per picture and charges it too. used_ rises in accept
 * and drawable, and falls on eviction or when a drawn copy is replaced.
 */
#include "ui/web/WebPictures.h"

#include <algorithm>

namespace ui::web {

namespace {

// Four bytes per pixel, widened to size_t before multiplying so large sides cannot overflow int:
// 100 x 50 gives 20000.
size_t bytesOf(const gfx::Image& image) {
  return static_cast<size_t>(image.pixelWidth()) * static_cast<size_t>(image.pixelHeight()) * 4;
}

}  // namespace

bool WebPictures::request(const std::string& address) {
  // try_emplace leaves an existing entry alone, so a repeat neither resets its state nor lists it
  // twice in order_.
  auto [it, added] = pictures_.try_emplace(address);
  if (added) order_.push_back(address);
  return added;
}

const WebPicture* WebPictures::find(const std::string& address) const {
  auto it = pictures_.find(address);
  return it == pictures_.end() ? nullptr : &it->second;
}

bool WebPictures::accept(const std::string& address, gfx::ImagePtr image, gfx::Size natural) {
  auto it = pictures_.find(address);
  // An unknown address or a null image changes nothing and reports false.
  if (it == pictures_.end() || !image) return false;
  size_t bytes = bytesOf(*image);
  // Earlier pictures of the page win whatever order they arrive in: later ones already shown
  // give way, from the last.
  auto position = [this](const std::string& a) { return std::find(order_.begin(), order_.end(), a) - order_.begin(); };
  auto mine = position(address);
  // Walks order_ from its end while over budget and stops at this picture's own position; only
  // Shown entries free bytes. With 30 MiB used of 32 and a new 4 MiB image, freeing a later 3 MiB
  // picture leaves 27 + 4 = 31, which fits.
  for (auto later = order_.rbegin(); used_ + bytes > budget_ && later != order_.rend(); ++later) {
    if (position(*later) <= mine) break;
    // The address comes from order_, which holds only requested keys, so operator[] never inserts
    // here.
    WebPicture& other = pictures_[*later];
    if (other.state != WebPicture::State::Shown) continue;
    used_ -= bytesOf(*other.image) + (other.drawn ? bytesOf(*other.drawn) : 0);
    other = {WebPicture::State::Failed, {}, nullptr, nullptr};
  }
  if (used_ + bytes > budget_) {
    it->second.state = WebPicture::State::Failed;
    return false;
  }
  used_ += bytes;
  it->second = {WebPicture::State::Shown, natural, std::move(image), nullptr};
  return true;
}

void WebPictures::fail(const std::string& address) {
  if (auto it = pictures_.find(address); it != pictures_.end()) it->second.state = WebPicture::State::Failed;
}

size_t WebPictures::pendingCount() const {
  return static_cast<size_t>(std::count_if(pictures_.begin(), pictures_.end(), [](const auto& entry) {
    return entry.second.state == WebPicture::State::Pending;
  }));
}

gfx::ImagePtr WebPictures::drawable(const std::string& address, int pixelWidth, int pixelHeight, float scale) {
  auto it = pictures_.find(address);
  if (it == pictures_.end() || !it->second.image || pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
  WebPicture& picture = it->second;
  if (picture.image->pixelWidth() == pixelWidth && picture.image->pixelHeight() == pixelHeight) return picture.image;
  if (pixelWidth > gfx::Image::kMaxDecodeSide || pixelHeight > gfx::Image::kMaxDecodeSide) return picture.image;
  if (!picture.drawn || picture.drawn->pixelWidth() != pixelWidth || picture.drawn->pixelHeight() != pixelHeight) {
    // Past the budget the picture is drawn filtered from its decoded pixels instead.
    size_t bytes = static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight) * 4;
    // An existing drawn copy is released on replacement, so its bytes count as headroom.
    if (used_ + bytes > budget_ + (picture.drawn ? bytesOf(*picture.drawn) : 0)) return picture.image;
    if (picture.drawn) used_ -= bytesOf(*picture.drawn);
    picture.drawn = picture.image->resized(pixelWidth, pixelHeight, scale);
    // When resized gives null, the old copy's bytes are already released and the decoded image is
    // returned instead.
    if (picture.drawn) used_ += bytes;
  }
  return picture.drawn ? picture.drawn : picture.image;
}

}  // namespace ui::web
