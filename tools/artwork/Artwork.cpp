/*
 * Renders each picture into a surface sized from its points and scale and saves it as a PNG;
 * writeAll walks the list at scale 1 and 2, and the two helpers build a centred one-line text
 * style and a disc.
 */
#include "Artwork.h"

#include <cstdio>

#include <fmt/format.h>

namespace artwork {
namespace {

bool render(const Artwork& art, float scale, const std::string& path) {
  // Rounds to the nearest pixel: 18.5 points give 19 pixels at scale 1 and 37 at scale 2.
  gfx::Surface surface(static_cast<int>(art.width * scale + 0.5f), static_cast<int>(art.height * scale + 0.5f));
  gfx::Canvas canvas(surface, scale);
  art.draw(canvas);
  return surface.writePng(path);
}

}  // namespace

int writeAll(int argc, char** argv, const std::vector<Artwork>& artworks) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  int failures = 0;
  for (const Artwork& art : artworks) {
    for (float scale : {1.0f, 2.0f}) {
      std::string path = fmt::format("{}/{}{}.png", folder, art.name, scale > 1 ? "@2x" : "");
      if (!render(art, scale, path)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        ++failures;
      } else {
        std::printf("%s\n", path.c_str());
      }
    }
  }
  // A failure doesn't stop the loop; any one makes the status 1, while a wrong argument count
  // returns 2.
  return failures == 0 ? 0 : 1;
}

gfx::TextStyle centred(gfx::Font font, gfx::Color color) {
  gfx::TextStyle s;
  s.font = std::move(font);
  s.color = color;
  s.align = gfx::TextAlign::Center;
  s.numberOfLines = 1;
  s.verticalAlign = gfx::VerticalAlign::Center;
  return s;
}

void circle(gfx::Canvas& c, float cx, float cy, float radius, gfx::Color color) {
  c.fillEllipse(gfx::Rect(cx - radius, cy - radius, radius * 2, radius * 2), color);
}

}  // namespace artwork
