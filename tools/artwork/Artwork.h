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

// The colours the app's pictures share: panels, text and muted text on the dark pages.
inline const gfx::Color kPanel = gfx::Color::fromHex(0x26272C);
inline const gfx::Color kText = gfx::Color::fromHex(0xEDEDEF);
inline const gfx::Color kMuted = gfx::Color::fromHex(0x8A8B90);

// One line of text centred in its box, both ways.
gfx::TextStyle centred(gfx::Font font, gfx::Color color);
void circle(gfx::Canvas& c, float cx, float cy, float radius, gfx::Color color);

}  // namespace artwork
