// One picture of the app's resources, drawn in points, and the shared writer of the generators.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Text.h"

namespace artwork {

struct Artwork {
  std::string name;  // without ".png"
  float width, height;
  std::function<void(gfx::Canvas&)> draw;
};

// Writes every picture at scale 1 and 2 ("name.png", "name@2x.png") into the folder named by
// the only argument, printing each path; returns the process exit status.
int writeAll(int argc, char** argv, const std::vector<Artwork>& artworks);

// The colours the app's pictures share: the dark page, panels, text and muted text on it, the
// accent red and the two golds of coins and buttons.
inline const gfx::Color kPage = gfx::Color::fromHex(0x1B1C20);
inline const gfx::Color kPanel = gfx::Color::fromHex(0x26272C);
inline const gfx::Color kText = gfx::Color::fromHex(0xEDEDEF);
inline const gfx::Color kMuted = gfx::Color::fromHex(0x8A8B90);
inline const gfx::Color kAccent = gfx::Color::fromHex(0xE5483A);
inline const gfx::Color kGold = gfx::Color::fromHex(0xF2B134);
inline const gfx::Color kGoldDeep = gfx::Color::fromHex(0xD9901A);

// Drawing helpers for the generators.
// One line of text, vertically centred in its box.
gfx::TextStyle lineStyle(gfx::Font font, gfx::Color color, gfx::TextAlign align = gfx::TextAlign::Center);
void fillCircle(gfx::Canvas& c, float cx, float cy, float radius, gfx::Color color);
// Vertical gradient made of one-point bands (Canvas has no gradient brush).
void fillGradient(gfx::Canvas& c, const gfx::Rect& r, gfx::Color top, gfx::Color bottom);

}  // namespace artwork
