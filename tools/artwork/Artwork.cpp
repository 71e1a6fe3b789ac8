#include "Artwork.h"

#include <cstdio>

#include <fmt/format.h>

namespace artwork {
namespace {

bool render(const Artwork& art, float scale, const std::string& path) {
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
  return failures == 0 ? 0 : 1;
}

gfx::TextStyle lineStyle(gfx::Font font, gfx::Color color, gfx::TextAlign align) {
  gfx::TextStyle s;
  s.font = std::move(font);
  s.color = color;
  s.align = align;
  s.numberOfLines = 1;
  s.verticalAlign = gfx::VerticalAlign::Center;
  return s;
}

void fillCircle(gfx::Canvas& c, float cx, float cy, float radius, gfx::Color color) {
  c.fillEllipse(gfx::Rect(cx - radius, cy - radius, radius * 2, radius * 2), color);
}

void fillGradient(gfx::Canvas& c, const gfx::Rect& r, gfx::Color top, gfx::Color bottom) {
  int steps = static_cast<int>(r.height());
  for (int i = 0; i < steps; ++i) {
    float t = steps > 1 ? static_cast<float>(i) / static_cast<float>(steps - 1) : 0;
    gfx::Color k{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                 top.a + (bottom.a - top.a) * t};
    c.fillRect(gfx::Rect(r.x(), r.y() + static_cast<float>(i), r.width(), 1.5f), k);
  }
}

}  // namespace artwork
