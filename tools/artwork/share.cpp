// Draws the navigation-bar backgrounds that the sharing kit's screens get from the app (phone
// and tablet, upright and turned, the turned phone in both screen lengths) at scale 1 and 2
// and writes them as PNG files into the given folder. Run once; the PNGs are kept in the repo:
//   taluno-artwork-share app/resources/images
// Each picture covers the status bar and the bar below it: 20 + 44 points upright, 20 + 32
// turned on a phone (the bar stretches it to fit).
#include <functional>
#include <vector>

#include "Artwork.h"
#include "gfx/Canvas.h"
#include "gfx/Color.h"

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Point;
using gfx::Rect;

const Color kBar = Color::fromHex(0x323337);
const Color kSheen = Color::fromHex(0x45464C);
const Color kAccent = Color::fromHex(0x12B83A);   // the chat application's green

// The bar's colour, faint diagonal stripes, a light line on top and a green rule at the foot.
std::function<void(Canvas&)> bar(float width, float height) {
  return [width, height](Canvas& c) {
    c.fillRect(Rect(0, 0, width, height), kBar);
    for (float x = -height; x < width; x += 12)
      c.drawLine(Point{x, height}, Point{x + height, 0}, 4, Color::white().withAlpha(0.025f));
    c.fillRect(Rect(0, 0, width, 0.5f), kSheen);
    c.fillRect(Rect(0, height - 2, width, 2), kAccent);
  };
}

std::vector<artwork::Artwork> artworks() {
  return {
      {"iPhoneNavigationBarBG", 320, 64, bar(320, 64)},
      {"iPhoneLandscapeNavigationBarBG", 480, 52, bar(480, 52)},
      {"iPhoneLandscapeNavigationBarBG-568h", 568, 52, bar(568, 52)},
      {"iPadNavigationBarBG", 768, 64, bar(768, 64)},
      {"iPadLandscapeNavigationBarBG", 1024, 64, bar(1024, 64)},
  };
}

}  // namespace

int main(int argc, char** argv) { return artwork::writeAll(argc, argv, artworks()); }
