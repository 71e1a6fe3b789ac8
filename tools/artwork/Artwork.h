// One picture of the app's resources, drawn in points, and the shared writer of the generators.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gfx/Canvas.h"

namespace artwork {

struct Artwork {
  std::string name;  // without ".png"
  float width, height;
  std::function<void(gfx::Canvas&)> draw;
};

// Writes every picture at scale 1 and 2 ("name.png", "name@2x.png") into the folder named by
// the only argument, printing each path; returns the process exit status.
int writeAll(int argc, char** argv, const std::vector<Artwork>& artworks);

}  // namespace artwork
