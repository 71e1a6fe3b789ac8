/*
 * Renders each picture from a seed derived from its kind and id: a diagonal gradient between two
 * hues, three to six translucent discs, and the id in a blocky digit font. The RGB buffer is then
 * encoded to JPEG with TurboJPEG. parsePath and path translate between /pictures/ addresses and
 * PictureRef. jpeg serves encoded bytes through a map plus a recency list guarded by mutex_, and
 * draws on a miss without holding the lock.
 */
#include "PictureStudio.h"

#include <turbojpeg.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "ChineseText.h"

namespace localservice {

namespace {

struct Rgb {
  float r, g, b;
};

class Canvas {
public:
  // Three bytes per pixel in row-major order, zero-filled (black) before any drawing.
  Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w * h * 3)) {}
  int width() const { return w_; }
  int height() const { return h_; }
  std::vector<unsigned char>& pixels() { return pixels_; }

  // Moves each channel linearly toward colour c by alpha. Points off the canvas are ignored, which
  // lets rect and drawNumber run past the edges.
  void blend(int x, int y, Rgb c, float alpha) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    unsigned char* p = &pixels_[static_cast<size_t>((y * w_ + x) * 3)];
    p[0] = static_cast<unsigned char>(p[0] + (c.r * 255 - p[0]) * alpha);
    p[1] = static_cast<unsigned char>(p[1] + (c.g * 255 - p[1]) * alpha);
    p[2] = static_cast<unsigned char>(p[2] + (c.b * 255 - p[2]) * alpha);
  }
  void gradient(Rgb from, Rgb to) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        // t averages the horizontal and vertical fractions, running from 0 at the top-left corner
        // to just under 1 at the bottom-right.
        float t = (static_cast<float>(x) / w_ + static_cast<float>(y) / h_) / 2;
        unsigned char* p = &pixels_[static_cast<size_t>((y * w_ + x) * 3)];
        p[0] = static_cast<unsigned char>((from.r + (to.r - from.r) * t) * 255);
        p[1] = static_cast<unsigned char>((from.g + (to.g - from.g) * t) * 255);
        p[2] = static_cast<unsigned char>((from.b + (to.b - from.b) * t) * 255);
      }
    }
  }
  void disc(int cx, int cy, int radius, Rgb c, float alpha) {
    // The loops are clamped to the canvas bounds first; the squared-distance test then keeps only
    // points inside the circle.
    for (int y = std::max(0, cy - radius); y < std::min(h_, cy + radius + 1); ++y) {
      for (int x = std::max(0, cx - radius); x < std::min(w_, cx + radius + 1); ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) blend(x, y, c, alpha);
      }
    }
  }
  void rect(int x0, int y0, int w, int h, Rgb c, float alpha) {
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) blend(x, y, c, alpha);
    }
  }

private:
  int w_, h_;
  std::vector<unsigned char> pixels_;
};

// 5x7 digits, one row per byte, high bit on the left of five.
constexpr unsigned char kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}};

// Each digit is a 5x7 grid scaled by cell pixels. The pen advances six cells, leaving a one-cell
// gap: with cell 7 the second digit of 12 starts 42 pixels after the first.
void drawNumber(Canvas& canvas, int number, int x, int y, int cell) {
  std::string digits = std::to_string(number);
  for (char d : digits) {
    for (int row = 0; row < 7; ++row) {
      for (int col = 0; col < 5; ++col) {
        if (kDigits[d - '0'][row] & (0x10 >> col)) {
          canvas.rect(x + col * cell, y + row * cell, cell, cell, {1, 1, 1}, 0.9f);
        }
      }
    }
    x += 6 * cell;
  }
}

// Maps seed % 360 to a fully saturated point on the colour wheel, scales it by lightness and lifts
// each channel by 0.1. For example, seed 120 gives h = 2 and {0,1,0}; with lightness 0.5 that
// becomes {0.1,0.6,0.1}.
Rgb hue(uint64_t seed, float lightness) {
  float h = static_cast<float>(seed % 360) / 60.0f;
  float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
  Rgb c = h < 1 ? Rgb{1, x, 0} : h < 2 ? Rgb{x, 1, 0} : h < 3 ? Rgb{0, 1, x}
        : h < 4 ? Rgb{0, x, 1} : h < 5 ? Rgb{x, 0, 1} : Rgb{1, 0, x};
  return {c.r * lightness + 0.1f, c.g * lightness + 0.1f, c.b * lightness + 0.1f};
}

// Unique per kind and id because id never exceeds kMaxId: News 12 gives 12 and Advert 12 gives
// 1000012. draw also seeds from this key, so the same id looks different in each kind.
int64_t cacheKey(PictureRef ref) {
  return static_cast<int64_t>(ref.kind) * (PictureStudio::kMaxId + 1) + ref.id;
}

}  // namespace

void PictureStudio::pixelSize(PictureKind kind, int& width, int& height) {
  switch (kind) {
    case PictureKind::News: width = 580, height = 290; return;
    case PictureKind::Advert: width = 640, height = 271; return;
    case PictureKind::Avatar: width = 120, height = 120; return;
  }
}

std::string PictureStudio::path(PictureRef ref) {
  const char* folder = ref.kind == PictureKind::News ? "news" : ref.kind == PictureKind::Advert ? "ad" : "avatar";
  return "/pictures/" + std::string(folder) + "/" + std::to_string(ref.id) + ".jpg";
}

// Accepts only /pictures/{news|ad|avatar}/DIGITS.jpg with a whole id in 0..kMaxId. "12a" fails the
// full-consumption test, "+3" fails from_chars, and "-3" parses but fails the range check.
std::optional<PictureRef> PictureStudio::parsePath(std::string_view path) {
  constexpr std::string_view kPrefix = "/pictures/";
  if (path.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  path.remove_prefix(kPrefix.size());
  size_t slash = path.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view folder = path.substr(0, slash), file = path.substr(slash + 1);
  PictureRef ref;
  if (folder == "news") ref.kind = PictureKind::News;
  else if (folder == "ad") ref.kind = PictureKind::Advert;
  else if (folder == "avatar") ref.kind = PictureKind::Avatar;
  else return std::nullopt;
  // At least five characters, so at least one character precedes ".jpg".
  if (file.size() < 5 || file.substr(file.size() - 4) != ".jpg") return std::nullopt;
  std::string_view digits = file.substr(0, file.size() - 4);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ref.id);
  if (ec != std::errc() || end != digits.data() + digits.size() || ref.id < 0 || ref.id > kMaxId) return std::nullopt;
  return ref;
}

std::string PictureStudio::draw(PictureRef ref) {
  int w = 0, h = 0;
  pixelSize(ref.kind, w, h);
  uint64_t seed = text::mix(static_cast<uint64_t>(cacheKey(ref)));
  Canvas canvas(w, h);
  canvas.gradient(hue(seed, 0.55f), hue(seed >> 9, 0.35f));
  // Three to six discs. For a news picture (h = 290) each radius is 36 plus 0..95 pixels.
  int discs = 3 + static_cast<int>(seed % 4);
  for (int i = 0; i < discs; ++i) {
    uint64_t s = text::mix(seed + static_cast<uint64_t>(i));
    canvas.disc(static_cast<int>(s % w), static_cast<int>((s >> 12) % h), static_cast<int>(h / 8 + (s >> 24) % (h / 3)),
                hue(s >> 32, 0.8f), 0.35f);
  }
  // The cell is at least 2 pixels; for h = 290 it is 7. The digits then start 3 cells from the
  // left and their 7-cell height ends 3 cells above the bottom edge.
  int cell = std::max(2, h / 40);
  drawNumber(canvas, ref.id, cell * 3, h - cell * 10, cell);

  std::string out;
  // A failed init or compression gives an empty string.
  tjhandle handle = tjInitCompress();
  if (!handle) return out;
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // Pitch 0 lets TurboJPEG derive the row stride from the width and pixel format; the output uses
  // 4:2:0 subsampling at quality 82.
  if (tjCompress2(handle, canvas.pixels().data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_420, 82, TJFLAG_FASTDCT) == 0) {
    out.assign(reinterpret_cast<const char*>(jpeg), size);
  }
  // The output buffer belongs to TurboJPEG, so it is released with tjFree after its bytes are
  // copied into out.
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

std::shared_ptr<const std::string> PictureStudio::jpeg(PictureRef ref) {
  int64_t key = cacheKey(ref);
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
      // On a hit the key moves to the front of recency_; splice keeps the iterator stored in
      // cache_ valid.
      recency_.splice(recency_.begin(), recency_, it->second.first);
      return it->second.second;
    }
  }
  auto bytes = std::make_shared<const std::string>(draw(ref));  // drawn outside the lock
  std::lock_guard lock(mutex_);
  // Another thread may have stored the same picture while this one drew. Its bytes are returned
  // and this drawing is dropped, so the map and the list never hold the same key twice.
  if (cache_.count(key)) return cache_[key].second;
  recency_.push_front(key);
  cache_[key] = {recency_.begin(), bytes};
  // Evicts the least recently used key from the back of the list, keeping at most kCacheEntries
  // entries.
  if (cache_.size() > kCacheEntries) {
    cache_.erase(recency_.back());
    recency_.pop_back();
  }
  return bytes;
}

}  // namespace localservice
